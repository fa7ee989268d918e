#pragma once

#include <QAccessibleObject>
#include <QList>

class QQuickItem;

namespace vantelo {

// What assistive technology sees of an item delegate that names its role in
// an `accessibleRole` property (the settings rows): a check box, a radio
// button, a button, a combo box, a plain text or a list item. Qt Quick 6.4
// reports a control's class role (a list item) whatever `Accessible.role`
// says, so a switch row read as a list item with a check box inside. This
// interface reports the row's role, the attached name and description, the
// row's own `checked`, and answers the actions through the row's attached
// action handlers. A row of one of those kinds is one control: what it draws
// inside (title, switch, pop-up button) is not read again; a list item row
// shows what is inside it as Qt Quick would.
class ControlRoleAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit ControlRoleAccessible(QQuickItem* control);

    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QWindow* window() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    QRect rect() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QQuickItem* control() const;
    // What is read inside the row: nothing when it is a control of its own.
    QList<QQuickItem*> children() const;
    // Qt Quick's attached `Accessible` object of the control, if it has one.
    QObject* attached() const;
};

// Whether `role` (a row's `accessibleRole`) makes the row a control of its own.
bool controlRoleReadsAsItself(int role);

// Puts ControlRoleAccessible in front of Qt Quick's interface for every item
// delegate with an `accessibleRole` property. Safe to call twice.
void installControlRoleAccessibility();

} // namespace vantelo
