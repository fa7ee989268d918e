/*
 * Turns each of the navigator's four kinds of change into one RouteChangedEvent, sent on the bus
 * through publish.
 */
#include "ui/router/AppRouteObserver.h"

#include "core/bus/AppEventBus.h"

namespace vantelo {

// `other` depends on the type: the page beneath for didPush and didRemove, the page now on top for
// didPop, the page taken away for didReplace. It is empty when nothing lies beneath.
void AppRouteObserver::publish(RouteChangedType type, const RouteSettings& route,
                               const std::optional<RouteSettings>& other) const
{
    m_bus.publishEvent(RouteChangedEvent{type, route, other});
}

void AppRouteObserver::didPush(const RouteSettings& route, const std::optional<RouteSettings>& below) const
{
    publish(RouteChangedType::didPush, route, below);
}

void AppRouteObserver::didPop(const RouteSettings& route, const std::optional<RouteSettings>& current) const
{
    publish(RouteChangedType::didPop, route, current);
}

void AppRouteObserver::didRemove(const RouteSettings& route, const std::optional<RouteSettings>& below) const
{
    publish(RouteChangedType::didRemove, route, below);
}

void AppRouteObserver::didReplace(const RouteSettings& route, const RouteSettings& replaced) const
{
    publish(RouteChangedType::didReplace, route, replaced);
}

} // namespace vantelo
