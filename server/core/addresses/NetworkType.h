#pragma once

#include <QList>

namespace vantelo {

// The kinds of connection the platform reports.
enum class NetworkType { bluetooth, wifi, ethernet, mobile, none, vpn, other };

// The one type that stands for a connectivity report: the first present of
// ethernet, wifi, bluetooth, mobile, vpn, other; none when none of them is.
NetworkType primaryNetworkType(const QList<NetworkType>& results);

// The application's current network type: the last one reported (none
// before the first report).
NetworkType currentNetworkType();

// Called with every connectivity report of the platform: keeps its primary
// type as the current network type and publishes it (a NetworkType value) on
// the application event bus.
void reportConnectivity(const QList<NetworkType>& results);

} // namespace vantelo
