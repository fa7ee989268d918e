#pragma once

#include "model/events/AppEvents.h"

#include <optional>

namespace vantelo {

// Publishes a RouteChangedEvent on the application event bus for every change
// of the page navigator; it holds no state.
class AppRouteObserver {
public:
    void didPush(const RouteSettings& route, const std::optional<RouteSettings>& below) const;
    void didPop(const RouteSettings& route, const std::optional<RouteSettings>& current) const;
    void didRemove(const RouteSettings& route, const std::optional<RouteSettings>& below) const;
    void didReplace(const RouteSettings& route, const RouteSettings& replaced) const;
};

} // namespace vantelo
