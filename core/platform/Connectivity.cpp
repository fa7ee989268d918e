#include "core/platform/Connectivity.h"

#include "core/bus/AppEventBus.h"

namespace vantelo {

namespace {
ConnectivityResult g_current = ConnectivityResult::none;
}

ConnectivityResult currentConnectivity() { return g_current; }

ConnectivityResult publishConnectivity(const QList<ConnectivityResult>& kinds)
{
    ConnectivityResult chosen = ConnectivityResult::none;
    for (ConnectivityResult kind : {ConnectivityResult::ethernet, ConnectivityResult::wifi,
                                    ConnectivityResult::bluetooth, ConnectivityResult::mobile,
                                    ConnectivityResult::vpn, ConnectivityResult::other}) {
        if (kinds.contains(kind)) {
            chosen = kind;
            break;
        }
    }
    g_current = chosen;
    publishEvent(chosen);
    return chosen;
}

} // namespace vantelo
