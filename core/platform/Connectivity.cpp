/*
 * Narrows the platform's list of active kinds to one and announces it, even when it equals the
 * previous one.
 */
#include "core/platform/Connectivity.h"

#include "core/bus/AppEventBus.h"

namespace vantelo {

ConnectivityResult ConnectivityState::publish(const QList<ConnectivityResult>& kinds)
{
    ConnectivityResult chosen = ConnectivityResult::none;
    // This order is the precedence: {vpn, wifi} gives wifi, whatever the list's order.
    for (ConnectivityResult kind : {ConnectivityResult::ethernet, ConnectivityResult::wifi,
                                    ConnectivityResult::bluetooth, ConnectivityResult::mobile,
                                    ConnectivityResult::vpn, ConnectivityResult::other}) {
        if (kinds.contains(kind)) {
            chosen = kind;
            break;
        }
    }
    // Stored before publishing, so a subscriber reading current() finds the new kind.
    m_current = chosen;
    m_bus.publishEvent(chosen);
    return chosen;
}

} // namespace vantelo
