/*
 * Marshals shortcuts for QtDBus, which applies the same two operators to each element of a list.
 * Both must handle id before properties, because the order of the fields is the wire format.
 */
#include "core/platform/PortalShortcut.h"

#include <QDBusMetaType>

namespace vantelo {

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

void registerPortalShortcutTypes()
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcuts>();
}

} // namespace vantelo
