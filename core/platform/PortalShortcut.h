#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace vantelo {

// One entry of the desktop portal's shortcut lists (D-Bus "(sa{sv})"): the
// application's identifier and its properties ("description",
// "preferred_trigger"; "trigger_description" in the portal's answers).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcuts = QList<PortalShortcut>;

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

// Makes the list known to QtDBus; safe to call more than once.
void registerPortalShortcutTypes();

} // namespace vantelo

Q_DECLARE_METATYPE(vantelo::PortalShortcut)
