/*
 * Checks songPassesFilters, which judges a song by its own fields, a set of filters and the kind
 * of server it came from. The first table holds one song fixed and changes the filters; the second
 * changes title, rating and server kind under a single filter. Both are plain tables of expected
 * answers, so a new rule needs just a new row.
 */
#include "model/lists/SongFilter.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// The values are picked for the table below: a suffix in capitals, letters beyond ASCII, a second
// artist, and a duration one above the limit of 199. The year is left unset on purpose, as the
// decade case relies on it being unknown.
Song cachedSong()
{
    Song song;
    song.title = QStringLiteral("Straße");
    song.artists = {QStringLiteral("Ärzte"), QStringLiteral("Guest")};
    song.suffix = QStringLiteral("MP3");  // as the cached file names it
    song.duration = 200;
    return song;
}

struct Case {
    const char* name;
    ListFilters filters;
    bool passes;
};

} // namespace

// What the song query cannot show: files named in upper case, the second of
// several artists, kinds that do not narrow songs, malformed values.
TEST(SongFilterTest, JudgesSongsHeldInMemory)
{
    // A keyword may match any part of the artists joined by "/", in either case, so "ÄRZ" finds
    // "Ärzte". A decade given as a bare number is no range and is ignored, while a real range
    // turns away a song of unknown year. In the last case the keyword matches, but 200 is over
    // 199, and one failing filter is enough.
    const Case cases[] = {
        {"no filters", {}, true},
        {"file type of any case", {{FilterType::fileType, QStringLiteral("mp3")}}, true},
        {"other file type", {{FilterType::fileType, QStringLiteral("flac")}}, false},
        {"keyword in a later artist", {{FilterType::keyword, QStringLiteral("guest")}}, true},
        {"keyword folds beyond ASCII", {{FilterType::keyword, QStringLiteral("ÄRZ")}}, true},
        {"keyword across joined artists", {{FilterType::keyword, QStringLiteral("Ärzte/Guest")}}, true},
        {"genre does not narrow songs", {{FilterType::genre, QStringLiteral("Jazz")}}, true},
        {"folder does not narrow songs", {{FilterType::folder, QStringLiteral("f-1")}}, true},
        {"decade without a range", {{FilterType::decade, qint64(1990)}}, true},
        {"decade with an unknown year", {{FilterType::decade, DecadeRange{1990, 1999}}}, false},
        {"every filter must pass",
         {{FilterType::keyword, QStringLiteral("straße")}, {FilterType::maxDuration, qint64(199)}},
         false},
    };
    for (const Case& item : cases)
        EXPECT_EQ(songPassesFilters(cachedSong(), item.filters, MusicServerType::subsonic), item.passes) << item.name;
}

// Another version is a title ending in a bracketed part, in ASCII or
// full-width brackets; a 10-point rating filters by its whole stars.
TEST(SongFilterTest, FindsVersionsAndStarsAsTheListShowsThem)
{
    // Emby and Plex ratings are halved and rounded down: 9 gives 4 stars, which passes for 4 but
    // not for 5, and 8 gives 4 as well. A Subsonic rating of 4 is taken as 4 stars. For versions
    // the bracket has to close the title, so "(Live) Remastered" fails, and square brackets do not
    // count.
    const struct {
        const char* title;
        qint64 rating;
        MusicServerType kind;
        ListFilter filter;
        bool passes;
    } cases[] = {
        {"Song (Live)", 0, MusicServerType::subsonic, {FilterType::multipleVersions, true}, true},
        {"Song (Live) Remastered", 0, MusicServerType::subsonic, {FilterType::multipleVersions, true}, false},
        {"Song", 0, MusicServerType::subsonic, {FilterType::multipleVersions, true}, false},
        {"歌（现场）", 0, MusicServerType::subsonic, {FilterType::multipleVersions, true}, true},
        {"Song [Live]", 0, MusicServerType::subsonic, {FilterType::multipleVersions, true}, false},
        {"Song", 9, MusicServerType::emby, {FilterType::stars, qint64(4)}, true},
        {"Song", 9, MusicServerType::emby, {FilterType::stars, qint64(5)}, false},
        {"Song", 8, MusicServerType::plex, {FilterType::stars, qint64(4)}, true},
        {"Song", 4, MusicServerType::subsonic, {FilterType::stars, qint64(4)}, true},
        {"Song", 0, MusicServerType::subsonic, {FilterType::stars, qint64(0)}, true},
    };
    for (const auto& item : cases) {
        Song song;
        // The titles are UTF-8 bytes, and the full-width brackets are recognised only if they are
        // decoded as such.
        song.title = QString::fromUtf8(item.title);
        song.rating = item.rating;
        EXPECT_EQ(songPassesFilters(song, {item.filter}, item.kind), item.passes) << item.title << " " << item.rating;
    }
}
