/*
 * Reduces a connectivity report to one type by fixed priority, so wifi with vpn counts as wifi,
 * and remembers it.
 */
#include "server/core/addresses/NetworkType.h"

#include "ui/shell/bus/AppEventBus.h"

namespace vantelo {

namespace {
NetworkType g_currentNetworkType = NetworkType::none;
}

NetworkType primaryNetworkType(const QList<NetworkType>& results)
{
    for (NetworkType type : {NetworkType::ethernet, NetworkType::wifi, NetworkType::bluetooth, NetworkType::mobile,
                             NetworkType::vpn, NetworkType::other}) {
        if (results.contains(type))
            return type;
    }
    return NetworkType::none;
}

NetworkType currentNetworkType() { return g_currentNetworkType; }

void reportConnectivity(const QList<NetworkType>& results)
{
    // Stored before publishing, so a listener that asks currentNetworkType() already gets the new
    // value.
    g_currentNetworkType = primaryNetworkType(results);
    publishEvent(g_currentNetworkType);
}

} // namespace vantelo
