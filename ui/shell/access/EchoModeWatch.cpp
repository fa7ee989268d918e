/*
 * Hangs a small watcher on a text input that compares its cached accessible interface with its
 * echo mode after every change.
 */
#include "ui/shell/access/EchoModeWatch.h"

#include "ui/shell/access/PasswordFieldAccessible.h"

#include <QAccessible>
#include <QMetaMethod>
#include <QMetaProperty>

namespace vantelo {

void EchoModeWatch::ensure(QObject* input)
{
    // The watcher is a child of the input, so this lookup finds it again and it is deleted with
    // the input.
    if (input && !input->findChild<EchoModeWatch*>(QString(), Qt::FindDirectChildrenOnly))
        new EchoModeWatch(input);
}

EchoModeWatch::EchoModeWatch(QObject* input) : QObject(input)
{
    const QMetaObject* meta = input->metaObject();
    const int property = meta->indexOfProperty("echoMode");
    if (property < 0)
        return;
    // Connected through meta objects, since the input is known here only as a QObject.
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("echoModeChanged()"));
    connect(input, meta->property(property).notifySignal(), this, slot);
}

void EchoModeWatch::echoModeChanged()
{
    QObject* input = parent();
    QAccessibleInterface* cached = QAccessible::queryAccessibleInterface(input);
    if (!cached)
        return;
    const bool masked = dynamic_cast<PasswordFieldAccessible*>(cached) != nullptr;
    // With the stale interface gone, the next query asks the factories again.
    if (masked != hidesInputText(input))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
}

} // namespace vantelo
