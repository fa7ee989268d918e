#pragma once

#include "core/settings/MachineIdentity.h"

namespace vantelo {

class DeviceInformation;

// The machine's identity for the default device record: the model identifier
// without digits and commas as the family ("MacBookPro18,3" gives
// "MacBookPro"), without ASCII letters as the model number ("18,3"), and the
// computer name with its Chinese characters in pinyin.
MachineIdentity deviceIdentityFrom(const QString& modelIdentifier, const QString& computerName);
QCoro::Task<MachineIdentity> readDeviceIdentity(const DeviceInformation& device);

} // namespace vantelo
