#pragma once

#include <QStringList>
#include <optional>

namespace vantelo {

class NetworkInformation;

// The order in which the receive page offers this device's addresses: with no
// Wi-Fi address the interface addresses; when they hold the Wi-Fi address,
// only that one; otherwise the Wi-Fi address then the interface addresses,
// repeats dropped. Sorted, stable, by score: the Wi-Fi address 10 (unless it
// ends in ".1"), others 1, addresses ending in ".1" (usually a router or a
// virtual bridge) 0.
QStringList orderLocalAddresses(const std::optional<QString>& wifiAddress, const QStringList& interfaceAddresses);

// This device's addresses a transfer may listen on (private, link-local or
// loopback IPv4), in that order; writes "Network state: " and the list.
QStringList collectNetworkState(const NetworkInformation& network);

} // namespace vantelo
