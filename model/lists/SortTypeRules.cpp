/*
 * Translates one sort type into the three forms a song list can be ordered by: SQL text for the
 * local table, a criterion for a server, and a comparison for songs in memory. The first two are
 * tables read by the numeric value of the type, so their rows must follow the order of the enum
 * and stay in step with each other. The comparison is a switch instead and has cases for fewer
 * orders.
 */
#include "model/lists/SortTypeRules.h"

#include "core/time/Clock.h"
#include "model/records/Song.h"

namespace vantelo {

QString songOrderClause(SortType type)
{
    // ASC is SQL's default and DESC binds to a single term, so the descending rows repeat DESC on
    // each column while "artist_alpha, album_alpha ASC" sorts both ascending. A value past the
    // last row makes at() throw std::out_of_range.
    static const std::array<const char*, 22> clauses{
        "create_time ASC",
        "create_time DESC",
        "title_alpha ASC",
        "title_alpha DESC",
        "artist_alpha, album_alpha ASC",
        "artist_alpha DESC, album_alpha DESC",
        "random()",
        "album_alpha ASC",
        "album_alpha DESC",
        "starred ASC",
        "starred DESC",
        "year ASC",
        "year DESC",
        "last_play_time ASC",
        "last_play_time DESC",
        "play_count ASC",
        "play_count DESC",
        "rating DESC",
        "_id ASC",
        "_id DESC",
        "disc_number, track, album_alpha ASC",
        "disc_number DESC, track DESC, album_alpha DESC",
    };
    return QString::fromLatin1(clauses.at(std::size_t(type)));
}

SortCriterion serverSortOf(SortType type)
{
    static const std::array<SortCriterion, 22> criteria{{
        {Sort::recentAdd, false},      {Sort::recentAdd, true},      {Sort::title, false},
        {Sort::title, true},           {Sort::artist, false},        {Sort::artist, true},
        {Sort::random, false},         {Sort::album, false},         {Sort::album, true},
        {Sort::starTime, false},       {Sort::starTime, true},       {Sort::productionYear, false},
        {Sort::productionYear, true},  {Sort::recentPlay, false},    {Sort::recentPlay, true},
        {Sort::oftenPlay, false},      {Sort::oftenPlay, true},      {Sort::rating, true},
        {Sort::id, false},             {Sort::id, true},             {Sort::trackNumber, false},
        {Sort::trackNumber, true},
    }};
    return criteria.at(std::size_t(type));
}

// Duplicates are kept, and an empty list gives an empty result, which sortParameters takes as the
// default criteria.
QList<SortCriterion> serverSortsOf(const QList<SortType>& sorts)
{
    QList<SortCriterion> criteria;
    for (SortType sort : sorts)
        criteria.append(serverSortOf(sort));
    return criteria;
}

std::function<bool(const Song&, const Song&)> compareSongsBySortType(SortType type)
{
    // One "now" for the whole sort keeps the order consistent.
    const QDateTime now = Clock::instance().now();
    // Captures by value, because the returned comparison outlives this call.
    const auto added = [now](const Song& song) { return song.createTime.value_or(now); };
    const auto artists = [](const Song& song) { return song.artists.join(QLatin1Char('/')); };
    // Descending cases swap the operands instead of negating the result, so equal songs still
    // compare false both ways, as the standard sort algorithms require.
    switch (type) {
    case SortType::addTimeAsc:
        return [added](const Song& a, const Song& b) { return added(a) < added(b); };
    case SortType::nameAsc:
        return [](const Song& a, const Song& b) { return a.title < b.title; };
    case SortType::nameDesc:
        return [](const Song& a, const Song& b) { return b.title < a.title; };
    case SortType::artistAsc:
        return [artists](const Song& a, const Song& b) { return artists(a) < artists(b); };
    case SortType::artistDesc:
        return [artists](const Song& a, const Song& b) { return artists(b) < artists(a); };
    case SortType::albumAsc:
        return [](const Song& a, const Song& b) { return a.album < b.album; };
    case SortType::albumDesc:
        return [](const Song& a, const Song& b) { return b.album < a.album; };
    default:
        return [added](const Song& a, const Song& b) { return added(b) < added(a); };
    }
}

} // namespace vantelo
