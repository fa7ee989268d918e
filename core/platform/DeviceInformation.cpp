/*
 * Names the machine by its host name and its model by the firmware's product name, or failing that
 * the CPU architecture.
 */
#include "core/platform/DeviceInformation.h"

#include <QFile>
#include <QSysInfo>

namespace vantelo {

QString SystemDeviceInformation::computerName() const { return QSysInfo::machineHostName(); }

QString SystemDeviceInformation::modelIdentifier() const
{
    QFile product(QStringLiteral("/sys/devices/virtual/dmi/id/product_name"));
    if (product.open(QIODevice::ReadOnly)) {
        // A blank product name counts as none.
        const QString name = QString::fromUtf8(product.readAll()).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return QSysInfo::currentCpuArchitecture();
}

} // namespace vantelo
