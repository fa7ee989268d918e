// The filter applied to songs already in memory must keep exactly the songs
// the local song query keeps for the same filters.
#include "model/lists/SongFilter.h"
#include "store/db/SongQueries.h"

#include "tests/store/support/LibraryFixture.h"

#include <QSet>

using namespace vantelo;

namespace {

// An empty albumArtist means the song has none, and a year without a value means it is unknown.
struct SongFacts {
    const char* id;
    const char* title;
    const char* album;
    const char* artistId;
    const char* albumArtist;
    qint64 rating;
    bool starred;
    const char* suffix;
    std::optional<qint64> year;
    qint64 duration;
    qint64 playCount;
    const char* serverId;
};

// The values sit at the edges of the cases below. Durations 300 and 301 lie on either side of the
// limit, the years 1990 and 1999 are the ends of the decade, and c has no year. ar-1 is the artist
// of a and c but the album artist of d, and e has the longer id ar-10.
const SongFacts kSongs[] = {
    {"a", "Émile (Live)", "Blue", "ar-1", "", 4, true, "flac", 1994, 200, 0, "S1"},
    {"b", "Night", "Émigré", "ar-2", "Various", 8, false, "mp3", 1999, 301, 3, "S1"},
    {"c", "Dawn (Remix", "Red", "ar-1", "", 0, false, "mp3", std::nullopt, 300, 0, "S1"},
    {"d", "émile", "Green", "ar-3", "ar-1", 5, true, "ogg", 2001, 120, 1, "S2"},
    {"e", "(Intro) Day", "Blue", "ar-10", "", 2, false, "flac", 1990, 90, 0, "S2"},
};

SongEntity songFrom(const SongFacts& facts)
{
    SongEntity song = test::LibraryFixture::song(facts.id, QString::fromUtf8(facts.title), facts.serverId);
    song.album = QString::fromUtf8(facts.album);
    // The album's name doubles as its id, so the album cases can filter by "Blue".
    song.albumId = song.album;
    song.artistIds = {QString::fromUtf8(facts.artistId)};
    // Skips the empty text, which would otherwise give the song an album artist with an empty name
    // and id. The one text serves as both, so "Various" can be found by keyword and "ar-1" by
    // artist.
    if (*facts.albumArtist) {
        song.albumArtists = {QString::fromUtf8(facts.albumArtist)};
        song.albumArtistIds = {QString::fromUtf8(facts.albumArtist)};
    }
    song.rating = facts.rating;
    if (facts.starred)
        song.starred = QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);
    song.suffix = QString::fromUtf8(facts.suffix);
    song.year = facts.year;
    song.duration = facts.duration;
    song.playCount = facts.playCount;
    // Runs once the fields are filled in, so the saved rows and the songs filtered in memory carry
    // the same keys.
    computeRowSortKeys(song);
    return song;
}

struct FilterCase {
    // Also becomes the test's name, so it must be unique and use only letters, digits and
    // underscores.
    const char* name;
    ListFilters filters;
    // Goes to the query and to the in-memory filter alike; the stars filter runs with both kinds
    // of server.
    MusicServerType kind = MusicServerType::subsonic;
};

class SongFilterAgreementTest : public test::LibraryFixture, public ::testing::WithParamInterface<FilterCase> {};

// Order is dropped on purpose: the two sides only have to keep the same songs.
QSet<QString> idsOf(const QList<SongEntity>& songs)
{
    QSet<QString> ids;
    for (const SongEntity& song : songs)
        ids.insert(song.id);
    return ids;
}

} // namespace

// Saves the list and filters that same list in memory, so a difference in the result can only come
// from how the two sides filter or store the songs.
TEST_P(SongFilterAgreementTest, KeepsWhatTheSongQueryKeeps)
{
    QList<SongEntity> songs;
    for (const SongFacts& facts : kSongs)
        songs << songFrom(facts);
    SongQueries queries(database);
    test::awaitTask(queries.saveSongsWithLocalState(songs));

    const FilterCase& cases = GetParam();
    // Size 0 returns all matches, as a limited page could not be compared with the full in-memory
    // result.
    const auto stored = test::awaitTask(queries.querySongsPage(cases.filters, 1, 0, {SortType::idAsc}, cases.kind));
    const QSet<QString> inMemory = idsOf(filterSongsInMemory(songs, cases.filters, cases.kind));
    EXPECT_EQ(inMemory, idsOf(stored.items));
    EXPECT_FALSE(inMemory.isEmpty()) << "a case that keeps nothing proves little";
    EXPECT_LT(inMemory.size(), songs.size()) << "a case that keeps everything proves little";
}

// Each case must keep at least one of the five songs and drop at least one. In allTogether the
// genre Rock comes from the fixture's song, as songFrom sets no genre; a and e pass the other
// filters, being unplayed flac songs from the album Blue. The keyword "ÉMI" needs case folding
// beyond ASCII to find "émile" in d.
INSTANTIATE_TEST_SUITE_P(
    EveryNarrowingKind, SongFilterAgreementTest,
    ::testing::Values(
        FilterCase{"keywordFoldsCase", {{FilterType::keyword, QStringLiteral("ÉMI")}}},
        FilterCase{"keywordInAlbumArtist", {{FilterType::keyword, QStringLiteral("vario")}}},
        FilterCase{"starsOnFivePoints", {{FilterType::stars, qint64(4)}}},
        FilterCase{"starsOnTenPoints", {{FilterType::stars, qint64(4)}}, MusicServerType::plex},
        FilterCase{"favorite", {{FilterType::favorite, true}}},
        FilterCase{"artistAsSongOrAlbumArtist", {{FilterType::artist, QStringLiteral("ar-1")}}},
        FilterCase{"album", {{FilterType::album, QStringLiteral("Blue")}}},
        FilterCase{"keywordWithinAnAlbum", {{FilterType::album, QStringLiteral("Blue")}, {FilterType::keyword, QStringLiteral("mile")}}},
        FilterCase{"keywordOfAnArtist", {{FilterType::keyword, QStringLiteral("mile")}, {FilterType::artist, QStringLiteral("ar-1")}}},
        FilterCase{"fileType", {{FilterType::fileType, QStringLiteral("MP3")}}},
        FilterCase{"multipleVersions", {{FilterType::multipleVersions, true}}},
        FilterCase{"decadeSkipsUnknownYears", {{FilterType::decade, DecadeRange{1990, 1999}}}},
        FilterCase{"maxDurationInclusive", {{FilterType::maxDuration, qint64(300)}}},
        FilterCase{"serverAndSection",
                   {{FilterType::serverId, QStringLiteral("S2")}, {FilterType::sectionId, QStringLiteral("default")}}},
        FilterCase{"notPlayed", {{FilterType::notPlayed, true}}},
        FilterCase{"allTogether",
                   {{FilterType::notPlayed, true},
                    {FilterType::fileType, QStringLiteral("flac")},
                    {FilterType::genre, QStringLiteral("Rock")},
                    {FilterType::keyword, QStringLiteral("blue")}}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });
