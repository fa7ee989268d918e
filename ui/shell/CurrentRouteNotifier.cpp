/*
 * Follows route events from the bus and keeps the current route for its listeners.
 */
#include "ui/shell/CurrentRouteNotifier.h"

namespace vantelo {

CurrentRouteNotifier::CurrentRouteNotifier(AppEventBus& bus, QObject* parent) : QObject(parent)
{
    m_subscription =
        bus.eventsOfType<RouteChangedEvent>().listen(this, [this](const RouteChangedEvent& event) {
            // A pop without a previous route keeps the old value, yet changed is still emitted.
            if (event.type == RouteChangedType::didPush)
                m_route = event.route;
            else if (event.type == RouteChangedType::didPop && event.previousRoute)
                m_route = event.previousRoute;
            emit changed();
        });
}

} // namespace vantelo
