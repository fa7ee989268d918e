#pragma once

#include <QHostAddress>
#include <QStringList>
#include <optional>

namespace vantelo {

// The order in which this device's own addresses are offered to another
// device: the preferred (Wi-Fi) address first, gateway-looking addresses
// (ending with ".1") last. A preferred address that itself ends with ".1"
// loses its first place. The given list is not changed.
QStringList orderLocalAddresses(const QStringList& addresses, const std::optional<QString>& preferred);

bool isIPv4Address(const QHostAddress& address);

// The IPv4 addresses of every network interface of this device, in the
// order the system lists them.
QStringList deviceIPv4Addresses();

} // namespace vantelo
