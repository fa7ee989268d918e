/*
 * Turns a genre into the map a route carries and back, and picks the page it opens on. openGenre
 * joins the two halves: genreRouteName chooses the route and genreRouteExtra fills its extra
 * object, which genreFromRouteExtra reads back by the same six keys. The keys must therefore stay
 * alike on both sides.
 */
#include "ui/genres/GenreRoutes.h"

#include "ui/router/AppRouter.h"

#include <QJSValue>

namespace vantelo {

QVariantMap genreRouteExtra(const Genre& genre)
{
    return {{QStringLiteral("id"), genre.id},
            {QStringLiteral("name"), genre.name},
            {QStringLiteral("sectionId"), genre.sectionId},
            {QStringLiteral("serverType"), genre.serverType},
            {QStringLiteral("songCount"), genre.songCount},
            {QStringLiteral("albumCount"), genre.albumCount}};
}

std::optional<Genre> genreFromRouteExtra(const QVariant& extra)
{
    // A map that has passed through script can arrive wrapped in a QJSValue, so it is unwrapped
    // before its type is checked.
    const QVariant value =
        extra.metaType() == QMetaType::fromType<QJSValue>() ? extra.value<QJSValue>().toVariant() : extra;
    if (value.metaType() != QMetaType::fromType<QVariantMap>())
        return std::nullopt;
    const QVariantMap map = value.toMap();
    // Only "id" is required; another key that is missing reads as an empty string or 0.
    if (!map.contains(QStringLiteral("id")))
        return std::nullopt;
    return newGenre(map.value(QStringLiteral("id")).toString(), map.value(QStringLiteral("name")).toString(),
                    map.value(QStringLiteral("sectionId")).toString(),
                    map.value(QStringLiteral("serverType")).toString(),
                    map.value(QStringLiteral("songCount")).toLongLong(),
                    map.value(QStringLiteral("albumCount")).toLongLong());
}

QString genreRouteName(MusicServerType kind)
{
    // Without a default label a compiler can warn when a new server kind is not handled here.
    switch (kind) {
    case MusicServerType::jellyfin:
    case MusicServerType::plex:
        return QStringLiteral("albums");
    case MusicServerType::subsonic:
    case MusicServerType::navidrome:
    case MusicServerType::emby:
    case MusicServerType::audioStation:
        break;
    }
    return QStringLiteral("genresDetail");
}

bool openGenre(AppRouter& router, MusicServerType kind, const Genre& genre)
{
    return router.pushNamed(genreRouteName(kind), {}, {}, genreRouteExtra(genre));
}

} // namespace vantelo
