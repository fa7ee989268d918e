#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>

namespace vantelo {

// What the machine tells about itself at first start: the device family and
// the model number taken from its model identifier (MacBookPro18,3 gives
// "MacBookPro" and "18,3") and the computer name in pinyin.
struct MachineIdentity {
    QString deviceFamily;
    QString modelNumber;
    QString computerName;
};

using MachineIdentityReader = std::function<QCoro::Task<MachineIdentity>()>;

} // namespace vantelo
