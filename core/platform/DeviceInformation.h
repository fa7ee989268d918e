#pragma once

#include <QString>

namespace vantelo {

// What the computer calls itself.
class DeviceInformation {
public:
    virtual ~DeviceInformation() = default;
    // The computer's name (host name).
    virtual QString computerName() const = 0;
    // The hardware model, e.g. the product name of the machine's firmware.
    virtual QString modelIdentifier() const = 0;
};

class SystemDeviceInformation final : public DeviceInformation {
public:
    QString computerName() const override;
    QString modelIdentifier() const override;
};

} // namespace vantelo
