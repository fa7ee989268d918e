#include "ui/shell/access/ControlRoleAccessible.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace vantelo {

namespace {

constexpr const char* kRoleProperty = "accessibleRole";

QObject* attachedAccessibleOf(const QObject* item)
{
    if (!item)
        return nullptr;
    // Qt Quick parents the attached object to the item it is attached to.
    for (QObject* child : item->children()) {
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    }
    return nullptr;
}

bool checkableRole(QAccessible::Role role) { return role == QAccessible::CheckBox || role == QAccessible::RadioButton; }

// What a screen reader finds inside `item`, as Qt Quick counts it: the
// nearest descendants with an attached object that is not ignored.
void readableChildren(const QQuickItem* item, QList<QQuickItem*>& found)
{
    for (QQuickItem* child : item->childItems()) {
        const QObject* attached = attachedAccessibleOf(child);
        if (attached && !attached->property("ignored").toBool())
            found << child;
        else
            readableChildren(child, found);
    }
}

// The row tells its role through its own `accessibleRole` property, there
// from the start: the interface is made at the first question, which may
// come while the row is still being built.
QAccessibleInterface* controlRoleFactory(const QString&, QObject* object)
{
    if (!object || !object->inherits("QQuickItemDelegate")
        || object->metaObject()->indexOfProperty(kRoleProperty) < 0)
        return nullptr;
    return new ControlRoleAccessible(static_cast<QQuickItem*>(object));
}

} // namespace

bool controlRoleReadsAsItself(int role)
{
    switch (role) {
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Button:
    case QAccessible::ComboBox:
    case QAccessible::StaticText: return true;
    default: return false;
    }
}

ControlRoleAccessible::ControlRoleAccessible(QQuickItem* control) : QAccessibleObject(control) {}

QQuickItem* ControlRoleAccessible::control() const { return static_cast<QQuickItem*>(object()); }

QObject* ControlRoleAccessible::attached() const { return isValid() ? attachedAccessibleOf(object()) : nullptr; }

QAccessibleInterface* ControlRoleAccessible::parent() const
{
    if (!isValid())
        return nullptr;
    // The nearest ancestor a screen reader sees (one with an attached object
    // that is not ignored), as Qt Quick's own items report it; the window
    // above the top one.
    for (QQuickItem* up = control()->parentItem(); up; up = up->parentItem()) {
        const QObject* above = attachedAccessibleOf(up);
        if (above && !above->property("ignored").toBool())
            return QAccessible::queryAccessibleInterface(up);
    }
    return control()->window() ? QAccessible::queryAccessibleInterface(control()->window()) : nullptr;
}

QWindow* ControlRoleAccessible::window() const { return isValid() ? control()->window() : nullptr; }

QAccessible::Role ControlRoleAccessible::role() const
{
    const int role = isValid() ? object()->property(kRoleProperty).toInt() : QAccessible::NoRole;
    // Any other role reads as the row Qt Quick would make.
    return controlRoleReadsAsItself(role) ? QAccessible::Role(role) : QAccessible::ListItem;
}

QList<QQuickItem*> ControlRoleAccessible::children() const
{
    QList<QQuickItem*> found;
    // A control of its own (check box, button, ...) is read as one.
    if (isValid() && role() == QAccessible::ListItem)
        readableChildren(control(), found);
    return found;
}

QAccessibleInterface* ControlRoleAccessible::child(int index) const
{
    const QList<QQuickItem*> found = children();
    return index >= 0 && index < found.size() ? QAccessible::queryAccessibleInterface(found.at(index)) : nullptr;
}

int ControlRoleAccessible::childCount() const { return int(children().size()); }

int ControlRoleAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return child ? int(children().indexOf(qobject_cast<QQuickItem*>(child->object()))) : -1;
}

QAccessible::State ControlRoleAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    QQuickItem* item = control();
    const QAccessible::Role kind = role();
    if (checkableRole(kind)) {
        state.checkable = true;
        state.checked = item->property("checked").toBool();
    }
    state.focusable = item->property("focusPolicy").toInt() != Qt::NoFocus;
    state.focused = item->hasActiveFocus();
    state.disabled = !item->isEnabled();
    state.invisible = !item->isVisible() || !item->window() || !item->window()->isVisible();
    state.pressed = item->property("pressed").toBool();
    return state;
}

QString ControlRoleAccessible::text(QAccessible::Text kind) const
{
    const QObject* accessible = attached();
    if (!accessible)
        return {};
    switch (kind) {
    case QAccessible::Name: return accessible->property("name").toString();
    case QAccessible::Description: return accessible->property("description").toString();
    default: return {};
    }
}

QRect ControlRoleAccessible::rect() const
{
    if (!isValid() || !control()->window())
        return {};
    const QRectF local(0, 0, control()->width(), control()->height());
    return control()->mapRectToScene(local).translated(control()->window()->position()).toRect();
}

void* ControlRoleAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList ControlRoleAccessible::actionNames() const
{
    QStringList names;
    const QAccessible::Role kind = role();
    if (checkableRole(kind))
        names << toggleAction();
    if (kind != QAccessible::StaticText)
        names << pressAction();
    if (state().focusable)
        names << setFocusAction();
    return names;
}

void ControlRoleAccessible::doAction(const QString& actionName)
{
    QObject* accessible = attached();
    if (!accessible || !control()->isEnabled() || !actionNames().contains(actionName))
        return;
    if (actionName == setFocusAction()) {
        control()->forceActiveFocus(Qt::OtherFocusReason);
        return;
    }
    // The row's own handlers (`Accessible.onPressAction`, `onToggleAction`)
    // decide; nothing here flips `checked` behind the owner's back.
    QMetaObject::invokeMethod(accessible, actionName == toggleAction() ? "toggleAction" : "pressAction");
}

void installControlRoleAccessibility()
{
    // Consulted before the factories installed earlier (Qt Quick's).
    QAccessible::installFactory(controlRoleFactory);
}

} // namespace vantelo
