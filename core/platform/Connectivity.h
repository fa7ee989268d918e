#pragma once

#include "core/platform/NetworkInformation.h"

namespace vantelo {

// The current network kind: none until the first change arrives.
ConnectivityResult currentConnectivity();

// Reduces the active kinds to one (the first present of ethernet, wifi,
// bluetooth, mobile, vpn, other; none otherwise), stores it as the current
// kind and publishes it on the application event bus.
ConnectivityResult publishConnectivity(const QList<ConnectivityResult>& kinds);

} // namespace vantelo
