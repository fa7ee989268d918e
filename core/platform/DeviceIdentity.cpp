#include "core/platform/DeviceIdentity.h"

#include "core/platform/DeviceInformation.h"
#include "core/text/Pinyin.h"

#include <QRegularExpression>

namespace vantelo {

MachineIdentity deviceIdentityFrom(const QString& modelIdentifier, const QString& computerName)
{
    QString family = modelIdentifier;
    family.remove(QRegularExpression(QStringLiteral("[0-9,]")));
    QString number = modelIdentifier;
    number.remove(QRegularExpression(QStringLiteral("[A-Za-z]")));
    // The tree's pinyin dictionary gives initials: a Chinese computer name
    // becomes the initials of its reading.
    return MachineIdentity{family, number, pinyinInitials(computerName)};
}

QCoro::Task<MachineIdentity> readDeviceIdentity(const DeviceInformation& device)
{
    co_return deviceIdentityFrom(device.modelIdentifier(), device.computerName());
}

} // namespace vantelo
