#pragma once

#include "core/platform/NetworkInformation.h"

namespace vantelo {

class AppEventBus;

// The network kind of the run: none until start-up reads the platform's. Changes
// go out on the run's event bus as a ConnectivityResult.
class ConnectivityState {
public:
    explicit ConnectivityState(AppEventBus& bus) : m_bus(bus) {}
    ConnectivityState(const ConnectivityState&) = delete;
    ConnectivityState& operator=(const ConnectivityState&) = delete;

    ConnectivityResult current() const { return m_current; }

    // Reduces the active kinds to one (the first present of ethernet, wifi,
    // bluetooth, mobile, vpn, other; none otherwise), stores it as the current
    // kind and publishes it on the bus.
    ConnectivityResult publish(const QList<ConnectivityResult>& kinds);

private:
    AppEventBus& m_bus;
    ConnectivityResult m_current = ConnectivityResult::none;
};

} // namespace vantelo
