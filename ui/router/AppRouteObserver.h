#pragma once

#include "model/events/AppEvents.h"

#include <optional>

namespace vantelo {

class AppEventBus;

// Publishes a RouteChangedEvent on the application event bus for every change
// of the page navigator; it holds no other state.
class AppRouteObserver {
public:
    explicit AppRouteObserver(AppEventBus& bus) : m_bus(bus) {}

    void didPush(const RouteSettings& route, const std::optional<RouteSettings>& below) const;
    void didPop(const RouteSettings& route, const std::optional<RouteSettings>& current) const;
    void didRemove(const RouteSettings& route, const std::optional<RouteSettings>& below) const;
    void didReplace(const RouteSettings& route, const RouteSettings& replaced) const;

private:
    void publish(RouteChangedType type, const RouteSettings& route, const std::optional<RouteSettings>& other) const;

    AppEventBus& m_bus;
};

} // namespace vantelo
