#pragma once

#include "ui/router/RouteDefinition.h"

#include <QMap>
#include <QString>
#include <optional>

namespace vantelo {

using RouteParameters = QMap<QString, QString>;

// A location resolved against the route table.
struct RouteMatch {
    const RouteDefinition* route = nullptr;
    QString location;      // as asked, query included
    QString matchedPath;   // the path part
    RouteParameters pathParameters;
    RouteParameters queryParameters;
};

// The route a location ("/songs?type=suggest", "/search/abc") selects; none
// when no route has that path.
std::optional<RouteMatch> matchLocation(const QString& location);

// The location of a route: "/" + path with each ":parameter" replaced by its
// (percent-encoded) value, then the query. None when a path parameter is missing.
std::optional<QString> locationOf(const RouteDefinition& route, const RouteParameters& pathParameters,
                                  const RouteParameters& queryParameters);

} // namespace vantelo
