// The artist filter of the song query finds the songs whose artist or album
// artist ids contain the id, exactly as a pattern test of the stored lists
// ("/id1/id2/") would: ASCII case folded, other case kept, whole ids only.
#include "store/db/SongQueries.h"

#include "tests/store/support/LibraryFixture.h"

#include <QSet>
#include <algorithm>

using namespace vantelo;

// Named: the unity build joins this file with others of its own helpers.
namespace song_artist_filter_test {

struct StoredSong {
    const char* id;
    QStringList artistIds;
    QStringList albumArtistIds;
    // Rows sit on S1 unless they say otherwise, so a filter on server S1 leaves out just the
    // otherServer row.
    const char* serverId = "S1";
};

// The near misses matter as much as the hits. longerId holds ar-10 and ar-11, which a prefix match
// for ar-1 would wrongly find. slashed is stored as "/AC/DC/", so a search for DC finds it too.
// underscore holds a character that stands for any single character in a LIKE pattern.
const StoredSong kSongs[] = {
    {"one", {"ar-1"}, {}},
    {"upper", {"AR-1"}, {}},
    {"middle", {"ar-2", "ar-1", "ar-3"}, {}},
    {"last", {"ar-4", "ar-1"}, {}},
    {"albumArtist", {"ar-5"}, {"ar-1"}},
    {"albumArtists", {"ar-5"}, {"ar-6", "ar-1"}},
    {"longerId", {"ar-10"}, {"ar-11"}},
    {"accented", {"Éx-1"}, {}},
    {"slashed", {"AC/DC"}, {}},
    {"underscore", {"ar_9"}, {}},
    {"otherServer", {"ar-1"}, {}, "S2"},
};

struct ArtistCase {
    const char* name;
    const char* artistId;
    QSet<QString> expected;
    // True adds a filter on server S1 to the artist filter; false leaves the artist filter alone,
    // so otherServer counts as well.
    bool scoped = true;
};

// A set ignores order and folds a song returned twice into one, so the test compares totals and
// the page size besides the ids.
QSet<QString> idsOf(const QList<SongEntity>& songs)
{
    QSet<QString> ids;
    for (const SongEntity& song : songs)
        ids.insert(song.id);
    return ids;
}

class SongArtistFilterTest : public test::LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        QList<SongEntity> songs;
        for (const StoredSong& stored : kSongs)
            songs << songOf(stored);
        test::awaitTask(SongQueries(database).saveSongsWithLocalState(songs));
    }
    static SongEntity songOf(const StoredSong& stored)
    {
        SongEntity song = LibraryFixture::song(QString::fromUtf8(stored.id), QStringLiteral("T"),
                                               QString::fromUtf8(stored.serverId));
        song.artistIds = stored.artistIds;
        song.albumArtistIds = stored.albumArtistIds;
        return song;
    }
};

// Runs each case twice, once for the whole list and once for a second page of two songs, because
// the total has to be the full match count in both.
TEST_F(SongArtistFilterTest, FindsTheSongsListingTheIdInEveryQueryForm)
{
    const QSet<QString> ar1{"one", "upper", "middle", "last", "albumArtist", "albumArtists"};
    const ArtistCase cases[] = {
        {"one id alone, first, middle or last, as artist or album artist", "ar-1", ar1},
        {"ASCII case folded", "AR-1", ar1},
        {"other servers' songs too when unscoped", "ar-1", ar1 + QSet<QString>{"otherServer"}, false},
        {"an id in a list of several", "ar-3", {"middle"}},
        {"an album artist of a one-id list", "ar-11", {"longerId"}},
        {"no prefix of a longer id", "ar", {}},
        {"case kept outside ASCII", "éx-1", {}},
        {"an id outside ASCII", "Éx-1", {"accented"}},
        {"an id holding a slash", "AC/DC", {"slashed"}},
        {"a part of a slashed id", "DC", {"slashed"}},
        {"an id holding an underscore", "ar_9", {"underscore"}},
        {"an unknown id", "nobody", {}},
    };
    SongQueries queries(database);
    for (const ArtistCase& c : cases) {
        SCOPED_TRACE(c.name);
        ListFilters filters{ListFilter{FilterType::artist, QString::fromUtf8(c.artistId)}};
        if (c.scoped)
            filters << ListFilter{FilterType::serverId, QStringLiteral("S1")};
        // Page 1 with size 0 asks for all matches at once, up to seven songs here.
        const auto all =
            test::awaitTask(queries.querySongsPage(filters, 1, 0, {SortType::idAsc}, MusicServerType::subsonic));
        EXPECT_EQ(idsOf(all.items), c.expected);
        EXPECT_EQ(all.total, c.expected.size());

        const auto page =
            test::awaitTask(queries.querySongsPage(filters, 2, 2, {SortType::idAsc}, MusicServerType::subsonic));
        EXPECT_EQ(page.total, c.expected.size());
        // Page 2 of size 2 skips two matches. Six expected songs give clamp(4, 0, 2) = 2 items,
        // and one expected song gives clamp(-1, 0, 2) = 0, an empty page whose total is still 1.
        EXPECT_EQ(page.items.size(), std::clamp<qsizetype>(c.expected.size() - 2, 0, 2));
        // Only membership is checked, not which two songs come; an empty page passes because the
        // empty set is in every set.
        EXPECT_TRUE(c.expected.contains(idsOf(page.items)));
    }
}

} // namespace song_artist_filter_test
