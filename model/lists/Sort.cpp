/*
 * Translates sort orders into the query parameters each kind of music server takes. sortParameters
 * puts them together: it falls back to a default order, takes the key from sortKeyFor, which picks
 * one table per server kind, and the direction from sortOrderFor, which turns the descending flag
 * into that server's wording. Jellyfin, Emby and Plex can get several criteria in one request; the
 * other kinds get the first one only.
 */
#include "model/lists/Sort.h"

#include <QStringList>
#include <algorithm>

namespace vantelo {

namespace {

QString sortName(Sort sort)
{
    // There is no default case here or in the key tables below, so a compiler can warn when a new
    // sort order is left out; a value outside the enum falls through to the empty string.
    switch (sort) {
    case Sort::random: return QStringLiteral("random");
    case Sort::recentAdd: return QStringLiteral("recentAdd");
    case Sort::productionYear: return QStringLiteral("productionYear");
    case Sort::recentPlay: return QStringLiteral("recentPlay");
    case Sort::oftenPlay: return QStringLiteral("oftenPlay");
    case Sort::title: return QStringLiteral("title");
    case Sort::album: return QStringLiteral("album");
    case Sort::artist: return QStringLiteral("artist");
    case Sort::rating: return QStringLiteral("rating");
    case Sort::starTime: return QStringLiteral("starTime");
    case Sort::id: return QStringLiteral("id");
    case Sort::trackNumber: return QStringLiteral("trackNumber");
    }
    return {};
}

// Several orders share a key: recentAdd and productionYear both ask for "newest", while starTime
// and trackNumber use the album key.
QString subsonicKey(Sort sort)
{
    switch (sort) {
    case Sort::random: return QStringLiteral("random");
    case Sort::recentAdd: return QStringLiteral("newest");
    case Sort::productionYear: return QStringLiteral("newest");
    case Sort::recentPlay: return QStringLiteral("recent");
    case Sort::oftenPlay: return QStringLiteral("frequent");
    case Sort::title: return QStringLiteral("alphabeticalByName");
    case Sort::album: return QStringLiteral("album");
    case Sort::artist: return QStringLiteral("alphabeticalByArtist");
    case Sort::rating: return QStringLiteral("highest");
    case Sort::starTime: return QStringLiteral("album");
    case Sort::id: return QStringLiteral("id");
    case Sort::trackNumber: return QStringLiteral("album");
    }
    return {};
}

QString navidromeKey(Sort sort)
{
    switch (sort) {
    case Sort::random: return QStringLiteral("random");
    case Sort::recentAdd: return QStringLiteral("createdAt");
    case Sort::productionYear: return QStringLiteral("minYear");
    case Sort::recentPlay: return QStringLiteral("play_date");
    case Sort::oftenPlay: return QStringLiteral("play_count");
    case Sort::title: return QStringLiteral("title");
    case Sort::album: return QStringLiteral("album");
    case Sort::artist: return QStringLiteral("albumArtist");
    case Sort::rating: return QStringLiteral("rating");
    case Sort::starTime: return QStringLiteral("starredAt");
    case Sort::id: return QStringLiteral("id");
    case Sort::trackNumber: return QStringLiteral("album");
    }
    return {};
}

QString embyKey(Sort sort)
{
    switch (sort) {
    case Sort::random: return QStringLiteral("Random");
    case Sort::recentAdd: return QStringLiteral("DateCreated");
    // One order may expand to several keys, already joined by commas; sortParameters joins its
    // criteria with commas too, so they blend into one list.
    case Sort::productionYear: return QStringLiteral("PremiereDate,ProductionYear");
    case Sort::recentPlay: return QStringLiteral("DatePlayed");
    case Sort::oftenPlay: return QStringLiteral("PlayCount");
    case Sort::title: return QStringLiteral("SortName");
    case Sort::album: return QStringLiteral("Album");
    case Sort::artist: return QStringLiteral("Artist");
    case Sort::rating: return QStringLiteral("CommunityRating");
    // Star time and id have no key of their own in this table and sort by name.
    case Sort::starTime: return QStringLiteral("SortName");
    case Sort::id: return QStringLiteral("SortName");
    case Sort::trackNumber: return QStringLiteral("ParentIndexNumber,IndexNumber,SortName");
    }
    return {};
}

QString audioStationKey(Sort sort)
{
    switch (sort) {
    case Sort::random: return QStringLiteral("random");
    case Sort::recentAdd: return QStringLiteral("time");
    case Sort::productionYear: return QStringLiteral("year");
    // Play time, play count and star time all fall back to the name in this table.
    case Sort::recentPlay: return QStringLiteral("name");
    case Sort::oftenPlay: return QStringLiteral("name");
    case Sort::title: return QStringLiteral("title");
    case Sort::album: return QStringLiteral("album");
    case Sort::artist: return QStringLiteral("display_artist");
    case Sort::rating: return QStringLiteral("avg_rating");
    case Sort::starTime: return QStringLiteral("name");
    case Sort::id: return QStringLiteral("id");
    case Sort::trackNumber: return QStringLiteral("track");
    }
    return {};
}

QString plexKey(Sort sort)
{
    switch (sort) {
    case Sort::random: return QStringLiteral("random");
    case Sort::recentAdd: return QStringLiteral("addedAt");
    case Sort::productionYear: return QStringLiteral("year");
    case Sort::recentPlay: return QStringLiteral("lastViewedAt");
    // Shares the key of recentPlay, so both orders give the same Plex sort.
    case Sort::oftenPlay: return QStringLiteral("lastViewedAt");
    case Sort::title: return QStringLiteral("titleSort");
    case Sort::album: return QStringLiteral("album.titleSort");
    // Plex sorts tracks by their artist's sort title, as it does by album.
    case Sort::artist: return QStringLiteral("artist.titleSort");
    case Sort::rating: return QStringLiteral("ratingCount");
    case Sort::starTime: return QStringLiteral("lastRatedAt");
    case Sort::id: return QStringLiteral("id");
    case Sort::trackNumber: return QStringLiteral("index");
    }
    return {};
}

} // namespace

QString toString(Sort sort) { return QStringLiteral("Sort.") + sortName(sort); }

QString toString(ListSortOrder order)
{
    // Anything other than asc is written as desc.
    return QStringLiteral("ListSortOrder.") + (order == ListSortOrder::asc ? QStringLiteral("asc") : QStringLiteral("desc"));
}

// Newest additions first; sortParameters uses this when it is given no criteria.
QList<SortCriterion> defaultSortCriteria() { return {SortCriterion{Sort::recentAdd, true}}; }

QString sortKeyFor(Sort sort, MusicServerType kind)
{
    switch (kind) {
    case MusicServerType::subsonic: return subsonicKey(sort);
    case MusicServerType::navidrome: return navidromeKey(sort);
    case MusicServerType::jellyfin:
    case MusicServerType::emby: return embyKey(sort);
    case MusicServerType::audioStation: return audioStationKey(sort);
    case MusicServerType::plex: return plexKey(sort);
    }
    return {};
}

// The direction is worded to suit the parameter it goes into, so the text for one server kind
// cannot be reused for another.
QString sortOrderText(ListSortOrder order, MusicServerType kind)
{
    const bool asc = order == ListSortOrder::asc;
    switch (kind) {
    // No direction is sent to Subsonic: the list type alone sets the order, and the descending
    // flag has no effect there.
    case MusicServerType::subsonic: return QString();
    case MusicServerType::navidrome:
    case MusicServerType::audioStation: return asc ? QStringLiteral("ASC") : QStringLiteral("DESC");
    case MusicServerType::jellyfin:
    case MusicServerType::emby: return asc ? QStringLiteral("Ascending") : QStringLiteral("Descending");
    // The colon is part of the text because Plex takes the direction attached to the key, as in
    // "year:desc".
    case MusicServerType::plex: return asc ? QStringLiteral(":asc") : QStringLiteral(":desc");
    }
    return {};
}

QString sortOrderFor(const SortCriterion& criterion, MusicServerType kind)
{
    return sortOrderText(criterion.descending ? ListSortOrder::desc : ListSortOrder::asc, kind);
}

bool sortsRandomly(const QList<SortCriterion>& criteria)
{
    // Random counts at any position, even behind other criteria.
    return std::any_of(criteria.begin(), criteria.end(), [](const SortCriterion& c) { return c.sort == Sort::random; });
}

QList<QPair<QString, QString>> sortParameters(MusicServerType kind, const QList<SortCriterion>& given,
                                              SortListing listing)
{
    // The fallback also guards the next line, as first() must not be called on an empty list.
    const QList<SortCriterion> criteria = given.isEmpty() ? defaultSortCriteria() : given;
    const SortCriterion& first = criteria.first();
    switch (kind) {
    case MusicServerType::subsonic:
        return {{QStringLiteral("type"), sortKeyFor(first.sort, kind)}};
    case MusicServerType::navidrome:
        return {{QStringLiteral("_sort"), sortKeyFor(first.sort, kind)},
                {QStringLiteral("_order"), sortOrderFor(first, kind)}};
    case MusicServerType::jellyfin:
    case MusicServerType::emby: {
        // Songs sorted by ascending album get no sort parameters at all, which leaves the order to
        // the server. The match is on the whole criterion at any position, so a descending album
        // sort still goes out as "Album".
        if (listing == SortListing::songs && criteria.contains(SortCriterion{Sort::album, false}))
            return {};
        QStringList keys;
        for (const SortCriterion& criterion : criteria)
            keys.append(sortKeyFor(criterion.sort, kind));
        QString sortBy = keys.join(QLatin1Char(','));
        // Gives albums with equal keys a steady order by name.
        if (listing == SortListing::albums)
            sortBy += QStringLiteral(",SortName");
        // One direction, that of the first criterion, goes with the whole key list; the flags of
        // later criteria are not sent. The default order for albums gives SortBy
        // "DateCreated,SortName" and SortOrder "Descending".
        return {{QStringLiteral("SortBy"), sortBy}, {QStringLiteral("SortOrder"), sortOrderFor(first, kind)}};
    }
    case MusicServerType::audioStation:
        return {{QStringLiteral("sort_by"), sortKeyFor(first.sort, kind)},
                {QStringLiteral("sort_direction"), sortOrderFor(first, kind)}};
    case MusicServerType::plex: {
        QStringList parts;
        // Unlike the other kinds, each key here carries its own direction: recentAdd descending
        // followed by title ascending gives "addedAt:desc,titleSort:asc".
        for (const SortCriterion& criterion : criteria)
            parts.append(sortKeyFor(criterion.sort, kind) + sortOrderFor(criterion, kind));
        return {{QStringLiteral("sort"), parts.join(QLatin1Char(','))}};
    }
    }
    return {};
}

} // namespace vantelo
