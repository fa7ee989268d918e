/*
 * Pins the exact SQL that list filters and sort types turn into, together with the type and value
 * of each bound argument. One table of filter lists goes through the song, album and artist clause
 * builders, and each result is flattened to a string and compared with the expected text. The
 * order tests compare the ORDER BY text directly. No database is opened, so a change in spacing,
 * column prefix or argument order fails here even where the SQL would mean the same.
 */
#include "store/db/SortOrders.h"
#include "store/db/WhereClause.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// The default value true serves kinds that the table lists without a value, such as favorite and
// notPlayed.
ListFilter filter(FilterType type, ListFilter::Value value = true) { return {type, std::move(value)}; }

// Puts a clause and its arguments into one comparable string, such as "a.rating = ? [double:4]".
// The type name is part of it, so a rating bound as qlonglong instead of double would fail
// although the number is equal.
QString described(const std::optional<WhereClause>& clause)
{
    // No clause at all is a result of its own, distinct from a clause with empty text, which would
    // give " []".
    if (!clause)
        return QStringLiteral("none");
    QStringList arguments;
    for (const QVariant& argument : clause->arguments)
        arguments << QStringLiteral("%1:%2").arg(QString::fromLatin1(argument.typeName()), argument.toString());
    return clause->text + QStringLiteral(" [") + arguments.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// The table fills this by position. The three expected strings share a type, so swapping their
// fields would still compile and compare songs against album text.
struct Case {
    const char* name;
    ListFilters filters;
    MusicServerType kind;
    const char* song;
    const char* album;
    const char* artist;
};

} // namespace

// One filter list can give a clause for one kind of item and none for another: a decade filter
// restricts songs and albums but yields "none" for artists. Clauses are joined with AND in filter
// order, and a filter that adds nothing must not leave a joining word behind.
TEST(WhereClause, EachFilterKindForSongsAlbumsAndArtists)
{
    const MusicServerType subsonic = MusicServerType::subsonic;
    const Case cases[] = {
        {"no filters", {}, subsonic, "none", "none", "none"},
        {"keyword folds case beyond ASCII",
         {filter(FilterType::keyword, QStringLiteral("ÉtÉ Love"))},
         subsonic,
         "(a.title_fold like ? escape '\\' OR a.album_fold like ? escape '\\' OR a.artist_fold like ? escape '\\' "
         "OR a.album_artist_fold like ? escape '\\') "
         "[QString:%été love%, QString:%été love%, QString:%été love%, QString:%été love%]",
         "(title_fold like ? escape '\\' OR artist_fold like ? escape '\\' OR album_artist_fold like ? escape '\\') "
         "[QString:%été love%, QString:%été love%, QString:%été love%]",
         "name_fold like ? escape '\\' [QString:%été love%]"},
        {"keyword wildcards match themselves",
         {filter(FilterType::keyword, QStringLiteral("100%_\\"))},
         subsonic,
         "(a.title_fold like ? escape '\\' OR a.album_fold like ? escape '\\' OR a.artist_fold like ? escape '\\' "
         "OR a.album_artist_fold like ? escape '\\') [QString:%100\\%\\_\\\\%, QString:%100\\%\\_\\\\%, "
         "QString:%100\\%\\_\\\\%, QString:%100\\%\\_\\\\%]",
         "(title_fold like ? escape '\\' OR artist_fold like ? escape '\\' OR album_artist_fold like ? escape '\\') "
         "[QString:%100\\%\\_\\\\%, QString:%100\\%\\_\\\\%, QString:%100\\%\\_\\\\%]",
         "name_fold like ? escape '\\' [QString:%100\\%\\_\\\\%]"},
        {"keyword and favorite",
         {filter(FilterType::keyword, QStringLiteral("Love")), filter(FilterType::favorite)},
         subsonic,
         "(a.title_fold like ? escape '\\' OR a.album_fold like ? escape '\\' OR a.artist_fold like ? escape '\\' "
         "OR a.album_artist_fold like ? escape '\\') AND "
         "a.starred is not null [QString:%love%, QString:%love%, QString:%love%, QString:%love%]",
         "(title_fold like ? escape '\\' OR artist_fold like ? escape '\\' OR album_artist_fold like ? escape '\\') "
         "AND starred is not null "
         "[QString:%love%, QString:%love%, QString:%love%]",
         "name_fold like ? escape '\\' AND starred is not null [QString:%love%]"},
        {"stars on a 5-point server",
         {filter(FilterType::stars, qint64(4))},
         subsonic,
         "a.rating = ? [double:4]",
         "rating = ? [double:4]",
         "rating = ? [double:4]"},
        {"stars on a 10-point server",
         {filter(FilterType::stars, qint64(4))},
         MusicServerType::jellyfin,
         "a.rating = ? [double:8]",
         "rating = ? [double:8]",
         "rating = ? [double:8]"},
        {"artist id as a list member",
         {filter(FilterType::artist, QStringLiteral("12"))},
         subsonic,
         "a.rowid IN (SELECT rowid FROM song WHERE artist_id = ? COLLATE NOCASE UNION ALL SELECT rowid FROM song "
         "WHERE album_artist_id = ? COLLATE NOCASE UNION ALL SELECT rowid FROM song WHERE "
         "(instr(substr(artist_id, 2, length(artist_id) - 2), '/') OR "
         "instr(substr(album_artist_id, 2, length(album_artist_id) - 2), '/')) AND "
         "(artist_id like ? OR album_artist_id like ?)) "
         "[QString:/12/, QString:/12/, QString:%/12/%, QString:%/12/%]",
         "(artist_id like ? OR album_artist_id like ?) [QString:%/12/%, QString:%/12/%]",
         "none"},
        {"song-only kinds",
         {filter(FilterType::album, QStringLiteral("a'1")), filter(FilterType::fileType, QStringLiteral("FLAC")),
          filter(FilterType::multipleVersions), filter(FilterType::maxDuration, qint64(600)),
          filter(FilterType::notPlayed)},
         subsonic,
         "a.album_id = ? AND a.suffix = ? AND a.title like ? AND a.duration <= ? AND a.play_count = 0 "
         "[QString:a'1, QString:flac, QString:%(%), qlonglong:600]",
         "none",
         "none"},
        {"decade",
         {filter(FilterType::decade, DecadeRange{1990, 1999})},
         subsonic,
         "year >= ? AND year <= ? [qlonglong:1990, qlonglong:1999]",
         "year >= ? AND year <= ? [qlonglong:1990, qlonglong:1999]",
         "none"},
        {"decade without a range", {filter(FilterType::decade, QStringLiteral("1990"))}, subsonic, "none", "none", "none"},
        {"album types",
         {filter(FilterType::albumType, AlbumType::track), filter(FilterType::albumType, AlbumType::live),
          filter(FilterType::albumType, AlbumType::compilation), filter(FilterType::albumType, AlbumType::none)},
         subsonic,
         "none",
         "song_count = 1 AND (title like ? OR title like ?) AND song_count >= 100 "
         "[QString:%(live)%, QString:%（live）%]",
         "none"},
        {"server scope",
         {filter(FilterType::serverId, QStringLiteral("S1")), filter(FilterType::serverType, QStringLiteral("plex")),
          filter(FilterType::sectionId, QStringLiteral("7"))},
         subsonic,
         "a.server_id = ? AND a.section_id = ? [QString:S1, QString:7]",
         "server_id = ? AND server_type = ? AND section_id = ? [QString:S1, QString:plex, QString:7]",
         "server_id = ? AND section_id = ? [QString:S1, QString:7]"},
        {"a last kind without a clause leaves no dangling AND",
         {filter(FilterType::keyword, QStringLiteral("x")), filter(FilterType::albumName, QStringLiteral("y"))},
         subsonic,
         "(a.title_fold like ? escape '\\' OR a.album_fold like ? escape '\\' OR a.artist_fold like ? escape '\\' "
         "OR a.album_artist_fold like ? escape '\\') "
         "[QString:%x%, QString:%x%, QString:%x%, QString:%x%]",
         "(title_fold like ? escape '\\' OR artist_fold like ? escape '\\' OR album_artist_fold like ? escape '\\') "
         "[QString:%x%, QString:%x%, QString:%x%]",
         "name_fold like ? escape '\\' [QString:%x%]"},
        {"kinds without any clause",
         {filter(FilterType::albumName, QStringLiteral("y")), filter(FilterType::genre, QStringLiteral("Rock")),
          filter(FilterType::folder, QStringLiteral("f")), filter(FilterType::artistName, QStringLiteral("n")),
          filter(FilterType::none)},
         subsonic,
         "none",
         "none",
         "none"},
    };
    for (const Case& c : cases) {
        // Names the case in each failure message, since the expectations below are the same lines
        // for every entry.
        SCOPED_TRACE(c.name);
        // The expected strings hold non-ASCII text such as "é" and full-width brackets, so they
        // are decoded as UTF-8; Latin-1 would split each such character into several.
        EXPECT_EQ(described(songWhereClause(c.filters, c.kind)), QString::fromUtf8(c.song));
        EXPECT_EQ(described(albumWhereClause(c.filters, c.kind)), QString::fromUtf8(c.album));
        // Artists have the fewest columns to filter on, so more of the cases expect "none" here
        // than for albums.
        EXPECT_EQ(described(artistFilterWhere(c.filters, c.kind)), QString::fromUtf8(c.artist));
    }
}

TEST(SortOrders, SongAndAlbumOrders)
{
    // Random replaces the whole order instead of joining it: nameAsc leaves no trace even though
    // it comes first.
    EXPECT_EQ(songOrderBy({SortType::nameAsc, SortType::random}), QStringLiteral("random()"));
    // The terms of both sort types are joined in list order without removing repeats. The second
    // album_alpha cannot change the result, because rows that reach it already agree on the first.
    EXPECT_EQ(songOrderBy({SortType::artistAsc, SortType::trackAsc}),
              QStringLiteral("artist_alpha, album_alpha ASC, disc_number, track, album_alpha ASC"));
    // An empty list still gives an order, newest first, so a caller always has text to put after
    // ORDER BY.
    EXPECT_EQ(songOrderBy({}), QStringLiteral("create_time DESC"));
    EXPECT_EQ(albumOrderBy({}), QStringLiteral("create_time DESC"));
    // List order sets the priority: _id only decides between albums with equal title_alpha.
    EXPECT_EQ(albumOrderBy({SortType::nameDesc, SortType::idAsc}), QStringLiteral("title_alpha DESC, _id ASC"));
    // These types have no album order of their own and fall back to the same text as an empty
    // list.
    for (SortType type : {SortType::playCountDesc, SortType::trackAsc, SortType::starTimeAsc, SortType::albumAsc})
        EXPECT_EQ(albumSortOrder(type), QStringLiteral("create_time DESC"));
    // A type with its own order, to show that the fallback above is not returned for everything.
    EXPECT_EQ(albumSortOrder(SortType::publishTimeDesc), QStringLiteral("year DESC"));
}
