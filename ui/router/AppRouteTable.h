#pragma once

#include "ui/router/RouteDefinition.h"

#include <span>

namespace vantelo {

inline constexpr const char* kPlaceholderPage = "ui/shell/PlaceholderPage.qml";

// Every route of the application, built once: "/" first, then its 55
// children in registration order, then "/now_playing" and "/ui_test".
std::span<const RouteDefinition> appRouteTable();

// The page file a route shows: in television mode (`tvMode`) the television
// main frame for "/" and the television pages of the routes that have one,
// the route's own page otherwise.
QString pageFileOf(const RouteDefinition& route, bool tvMode);

// The route named `name`; null when there is none.
const RouteDefinition* routeNamed(const QString& name);

} // namespace vantelo
