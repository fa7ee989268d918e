/*
 * Resolves a location text to an entry of the route table and builds a location text back from an
 * entry. matchLocation cuts the query off at the first "?" and tries the path against the patterns
 * until a fixed one fits, falling back on one with parameters. What locationOf percent-encodes,
 * matchLocation decodes.
 */
#include "ui/router/RouteMatch.h"

#include "ui/router/AppRouteTable.h"

#include <QUrl>
#include <QUrlQuery>

namespace vantelo {

namespace {

// Empty parts are dropped, so "/songs/" and "/songs" give the same single segment and "/" gives
// none.
QStringList segmentsOf(const QString& path) { return path.split(u'/', Qt::SkipEmptyParts); }

// Splitting comes before decoding, so an encoded slash stays inside its value: "/search/a%2Fb"
// against "/search/:keyword" yields "a/b". The caller's parameters are written only on a full
// match.
bool matchPattern(const QString& pattern, const QString& path, RouteParameters& parameters)
{
    const QStringList wanted = segmentsOf(pattern);
    const QStringList given = segmentsOf(path);
    if (wanted.size() != given.size())
        return false;
    RouteParameters found;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (wanted[i].startsWith(u':'))
            found.insert(wanted[i].mid(1), QUrl::fromPercentEncoding(given[i].toUtf8()));
        else if (wanted[i] != given[i])
            return false;
    }
    parameters = found;
    return true;
}

} // namespace

std::optional<RouteMatch> matchLocation(const QString& location)
{
    const qsizetype queryStart = location.indexOf(u'?');
    const QString path = queryStart < 0 ? location : location.left(queryStart);
    if (!path.startsWith(u'/'))
        return std::nullopt;
    RouteMatch match;
    match.location = location;
    match.matchedPath = path;
    if (queryStart >= 0) {
        const QUrlQuery query(location.mid(queryStart + 1));
        // A repeated key keeps its last value, because insert replaces: "?a=1&a=2" leaves "2".
        for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
            match.queryParameters.insert(key, value);
    }
    // Fixed segments win over parameters ("settings/libraries/hosts" before ":id").
    const RouteDefinition* withParameters = nullptr;
    RouteParameters parameters;
    for (const RouteDefinition& route : appRouteTable()) {
        RouteParameters candidate;
        if (!matchPattern(route.pattern(), path, candidate))
            continue;
        if (candidate.isEmpty()) {
            match.route = &route;
            return match;
        }
        // The first parameterised route in the table is kept, but the loop goes on since a fixed
        // one may still follow.
        if (!withParameters) {
            withParameters = &route;
            parameters = candidate;
        }
    }
    if (!withParameters)
        return std::nullopt;
    match.route = withParameters;
    match.pathParameters = parameters;
    return match;
}

std::optional<QString> locationOf(const RouteDefinition& route, const RouteParameters& pathParameters,
                                  const RouteParameters& queryParameters)
{
    QStringList segments;
    for (const QString& segment : segmentsOf(route.pattern())) {
        if (!segment.startsWith(u':')) {
            segments.append(segment);
            continue;
        }
        const auto value = pathParameters.constFind(segment.mid(1));
        // An empty value would vanish when the location is split again, leaving one segment too
        // few to match.
        if (value == pathParameters.constEnd() || value->isEmpty())
            return std::nullopt;
        segments.append(QString::fromUtf8(QUrl::toPercentEncoding(*value)));
    }
    QString location = u'/' + segments.join(u'/');
    if (!queryParameters.isEmpty()) {
        QUrlQuery query;
        // Encoding first keeps a literal percent sequence intact: "%41" goes in as "%2541" and
        // would otherwise read back as "A".
        for (auto it = queryParameters.constBegin(); it != queryParameters.constEnd(); ++it)
            query.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(it.key())),
                               QString::fromUtf8(QUrl::toPercentEncoding(it.value())));
        location += u'?' + query.toString(QUrl::FullyEncoded);
    }
    return location;
}

} // namespace vantelo
