#pragma once

#include "model/lists/ListFilter.h"
#include "model/lists/RatingScale.h"
#include "model/records/Song.h"
#include "model/server/MusicServerType.h"

namespace vantelo {

// One filter at a time, with the meaning of the song query's conditions.
namespace songfilter {

inline bool containsFolded(const QString& text, const QString& keyword)
{
    return text.toCaseFolded().contains(keyword);
}

inline bool matchesKeyword(const Song& song, const QString& keyword)
{
    const QString folded = keyword.toCaseFolded();
    const QChar slash(QLatin1Char('/'));
    return containsFolded(song.title, folded) || containsFolded(song.album, folded)
           || containsFolded(song.artists.join(slash), folded) || containsFolded(song.albumArtists.join(slash), folded);
}

// "Song (Live)" and "Song (2011 Remaster)": a "(" somewhere before a closing
// ")". Songs held in memory also count full-width brackets ("歌（现场）"),
// which the song query cannot see.
inline bool looksLikeAnotherVersion(const QString& title)
{
    const auto endsBracketed = [&](QChar open, QChar close) {
        return title.endsWith(close) && title.left(title.size() - 1).contains(open);
    };
    return endsBracketed(QLatin1Char('('), QLatin1Char(')')) || endsBracketed(QChar(0xFF08), QChar(0xFF09));
}

inline bool passes(const Song& song, const ListFilter& filter, int scale)
{
    switch (filter.type) {
    case FilterType::keyword: return matchesKeyword(song, filter.text());
    // A 10-point rating counts its whole stars: 9 is four stars.
    case FilterType::stars: return song.rating / scale == filter.number();
    case FilterType::favorite: return song.starred.has_value();
    case FilterType::artist:
        return song.artistIds.contains(filter.text()) || song.albumArtistIds.contains(filter.text());
    case FilterType::album: return song.albumId == filter.text();
    case FilterType::fileType: return song.suffix.value_or(QString()).compare(filter.text(), Qt::CaseInsensitive) == 0;
    case FilterType::multipleVersions: return looksLikeAnotherVersion(song.title);
    case FilterType::decade: {
        const auto* range = std::get_if<DecadeRange>(&filter.value);
        return !range || (song.year && *song.year >= range->firstYear && *song.year <= range->lastYear);
    }
    case FilterType::maxDuration: return song.duration <= filter.number();
    case FilterType::serverId: return song.serverId == filter.text();
    case FilterType::sectionId: return song.sectionId == filter.text();
    case FilterType::notPlayed: return song.playCount == 0;
    default: return true;
    }
}

} // namespace songfilter

// Whether a song already in memory passes every filter of the list, with the
// meaning the local song query gives them: keyword (title, album, artists or
// album artists, any case), stars (scaled by the server kind), favorite,
// artist (song or album artist id), album id, file type (any case), multiple
// versions (a title ending in a bracketed part), decade, maximum duration,
// server, library section and never played. Kinds that do not narrow songs
// (album type, names, folder, genre, server type) let every song pass.
inline bool songPassesFilters(const Song& song, const ListFilters& filters, MusicServerType currentServerType)
{
    const int scale = ratingScale(currentServerType);
    for (const ListFilter& filter : filters)
        if (!songfilter::passes(song, filter, scale))
            return false;
    return true;
}

// The songs of the list that pass every filter, in their order.
inline QList<SongEntity> filterSongsInMemory(QList<SongEntity> songs, const ListFilters& filters,
                                             MusicServerType currentServerType)
{
    songs.removeIf([&](const SongEntity& song) { return !songPassesFilters(song, filters, currentServerType); });
    return songs;
}

} // namespace vantelo
