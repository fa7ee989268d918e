/*
 * Decides which filter control an artist list gets for its server kind, and builds that control's
 * menu entries and icon. The functions keep no state: the caller passes in the filter in force and
 * gets back entries that each carry the filter to apply. A filter is a type plus a number, and
 * favourites share the number 5 with five stars, so only the type tells them apart.
 */
#include "ui/artists/ArtistFilterMenu.h"

#include "core/text/Message.h"

namespace vantelo {

namespace {

const Message kStarred{"artistsStarred", "已收藏", "已收藏", "Favorito", "Starred"};
const Message kFilterByRating{"artistsFilterByRating", "按评分筛选", "按評分篩選", "Filtrar por calificación",
                              "Filter by Rating"};
const Message kUnrated{"artistsUnrated", "未评分", "未評分", "Sin calificar", "Unrated"};
const Message kStars{"artistsStars", " 星", " 星", " estrellas", " Stars"};
const Message kClearFilter{"artistsClearFilter", "清除筛选", "清除篩選", "Limpiar filtros", "Clear Filter"};

const QString kFullStar = QStringLiteral("star");
const QString kHalfStar = QStringLiteral("star_half");
const QString kNoStar = QStringLiteral("star_border");

// Goes by the type, because the value 5 would also match the five-star filter.
bool isFavorite(const std::optional<ListFilter>& filter) { return filter && filter->type == FilterType::favorite; }

// The menu's own icons: the empty star for "Unrated", the full one for four
// stars, the half one for the other counts.
QString ratingEntryIcon(int stars)
{
    if (stars == 0)
        return kNoStar;
    return stars == 4 ? kFullStar : kHalfStar;
}

} // namespace

ArtistFilterControl artistFilterControlOf(MusicServerType kind)
{
    // There is no default case, so a compiler that checks enum switches can point out a server
    // kind added later.
    switch (kind) {
    case MusicServerType::subsonic:
    case MusicServerType::navidrome:
    case MusicServerType::plex:
        return ArtistFilterControl::ratingMenu;
    case MusicServerType::jellyfin:
    case MusicServerType::emby:
        return ArtistFilterControl::favoriteToggle;
    case MusicServerType::audioStation:
        break;
    }
    return ArtistFilterControl::none;
}

ListFilter artistStarsFilter(int stars) { return ListFilter{FilterType::stars, qint64(stars)}; }

ListFilter artistFavoriteFilter() { return ListFilter{FilterType::favorite, qint64(5)}; }

QList<ArtistFilterEntry> artistFilterMenu(const std::optional<ListFilter>& current)
{
    QList<ArtistFilterEntry> entries;
    // Disabled while the favourites filter is already in force; the star entries below stay
    // enabled even when chosen.
    entries.append({kStarred.text(), QStringLiteral("favorite"), false, !isFavorite(current), artistFavoriteFilter()});
    entries.append({kFilterByRating.text(), QString(), true, false, std::nullopt});
    // Six entries: 0 reads "Unrated", 3 reads "3 Stars".
    for (int stars = 0; stars <= 5; ++stars) {
        const QString text = stars == 0 ? kUnrated.text() : QString::number(stars) + kStars.text();
        entries.append({text, ratingEntryIcon(stars), false, true, artistStarsFilter(stars)});
    }
    // Has no filter to apply, which means clearing, so it is enabled only when one is in force.
    entries.append({kClearFilter.text(), QStringLiteral("filter_alt_off"), false, current.has_value(), std::nullopt});
    return entries;
}

QString artistFilterIcon(ArtistFilterControl control, const std::optional<ListFilter>& current)
{
    // The toggle shows a heart, filled only for the favourites filter; the other controls go on to
    // the star icons.
    if (control == ArtistFilterControl::favoriteToggle)
        return isFavorite(current) ? QStringLiteral("favorite") : QStringLiteral("favorite_border");
    // The favourites hold the value 5 too, so they show the five-star icon.
    const qint64 value = current ? current->number() : 0;
    if (value == 5)
        return kFullStar;
    // Values 1 to 4 give the half star, so 4 looks different here than in its menu entry. No
    // filter and "Unrated" both give 0 and the empty star.
    return value >= 1 && value <= 4 ? kHalfStar : kNoStar;
}

} // namespace vantelo
