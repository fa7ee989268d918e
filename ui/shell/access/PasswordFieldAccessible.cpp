#include "ui/shell/access/PasswordFieldAccessible.h"

#include "ui/shell/access/EchoModeWatch.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>

namespace vantelo {

namespace {

// TextInput.Normal; every other echo mode hides the text at least while not editing.
constexpr int kNormalEcho = 0;

QAccessibleInterface* passwordFieldFactory(const QString&, QObject* object)
{
    if (!object || !object->inherits("QQuickTextInput"))
        return nullptr;
    // The interface made now is kept: a later change of mode must replace it.
    EchoModeWatch::ensure(object);
    if (!hidesInputText(object))
        return nullptr;
    return new PasswordFieldAccessible(static_cast<QQuickItem*>(object));
}

} // namespace

bool hidesInputText(const QObject* input)
{
    return input && input->property("echoMode").toInt() != kNormalEcho;
}

PasswordFieldAccessible::PasswordFieldAccessible(QQuickItem* input) : QAccessibleObject(input) {}

QQuickItem* PasswordFieldAccessible::input() const { return static_cast<QQuickItem*>(object()); }

// The text as drawn: bullets in password echo (every mode's display text is
// what a sighted user sees, so nothing more is given away).
QString PasswordFieldAccessible::shownText() const
{
    return isValid() ? object()->property("displayText").toString() : QString();
}

QString PasswordFieldAccessible::attached(const char* name) const
{
    QObject* item = object();
    QQmlContext* context = item ? qmlContext(item) : nullptr;
    if (!context)
        return {};
    // Once a screen reader is about, Qt Quick flags a hiding field's attached
    // state as a password edit, and the attached object then gives no name at
    // all. This interface tells that state itself, so the flag comes off.
    QQmlProperty flag(item, QStringLiteral("Accessible.passwordEdit"), context);
    if (flag.read().toBool())
        flag.write(false);
    return QQmlProperty(item, QString::fromLatin1(name), context).read().toString();
}

QAccessibleInterface* PasswordFieldAccessible::parent() const
{
    if (!isValid())
        return nullptr;
    // The nearest ancestor that is itself accessible, as Qt Quick's own
    // items report it; the window above the top one.
    for (QQuickItem* up = input()->parentItem(); up; up = up->parentItem()) {
        if (QAccessibleInterface* found = QAccessible::queryAccessibleInterface(up))
            return found;
    }
    return input()->window() ? QAccessible::queryAccessibleInterface(input()->window()) : nullptr;
}

QAccessibleInterface* PasswordFieldAccessible::child(int) const { return nullptr; }

QWindow* PasswordFieldAccessible::window() const { return isValid() ? input()->window() : nullptr; }

QAccessible::State PasswordFieldAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.passwordEdit = true;
    state.editable = !object()->property("readOnly").toBool();
    state.readOnly = !state.editable;
    state.focusable = input()->isEnabled();
    state.focused = input()->hasActiveFocus();
    state.disabled = !input()->isEnabled();
    state.invisible = !input()->isVisible();
    return state;
}

QString PasswordFieldAccessible::text(QAccessible::Text kind) const
{
    switch (kind) {
    case QAccessible::Name: return attached("Accessible.name");
    case QAccessible::Description: return attached("Accessible.description");
    case QAccessible::Value: return shownText();
    default: return {};
    }
}

QRect PasswordFieldAccessible::rect() const
{
    if (!isValid() || !input()->window())
        return {};
    const QRectF local(0, 0, input()->width(), input()->height());
    return input()->mapRectToScene(local).translated(input()->window()->position()).toRect();
}

void* PasswordFieldAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
}

void PasswordFieldAccessible::selection(int, int* start, int* end) const
{
    *start = 0;
    *end = 0;
}

int PasswordFieldAccessible::cursorPosition() const
{
    return isValid() ? object()->property("cursorPosition").toInt() : 0;
}

void PasswordFieldAccessible::setCursorPosition(int position)
{
    if (isValid())
        object()->setProperty("cursorPosition", position);
}

QString PasswordFieldAccessible::text(int start, int end) const
{
    const QString shown = shownText();
    if (start < 0 || end < start)
        return {};
    return shown.mid(start, end - start);
}

QString PasswordFieldAccessible::attributes(int, int* start, int* end) const
{
    *start = 0;
    *end = characterCount();
    return {};
}

void installPasswordFieldAccessibility()
{
    // Consulted before the factories installed earlier (Qt Quick's).
    QAccessible::installFactory(passwordFieldFactory);
}

} // namespace vantelo
