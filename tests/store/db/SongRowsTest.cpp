/*
 * Checks how a song is turned into a database row and back. One fully filled song is first mapped
 * in memory to look at column order and encodings, then saved and read through SongQueries to
 * compare the whole entity. Rows inserted by raw SQL cover stored values that the mapping itself
 * would not write. Reading is lenient with some of them and throws for others, and the tests fix
 * which is which. The last test ties a song's cached path to the file on disk.
 */
#include "store/db/SongQueries.h"
#include "store/db/SongRows.h"

#include "tests/store/db/LibraryFiles.h"
#include "tests/store/support/LibraryFixture.h"

#include <QFile>

using namespace vantelo;

namespace {

// Database tests use this class; the pure mapping test has its own suite name, since GoogleTest
// does not allow TEST and TEST_F in one suite.
class SongRows : public test::LibraryFixture {};

SongEntity fullSong()
{
    SongEntity song = test::LibraryFixture::song(QStringLiteral("42"), QStringLiteral("Track 7"));
    song.artists = {QStringLiteral("A"), QStringLiteral("B")};
    song.artistIds = {QStringLiteral("1"), QStringLiteral("2")};
    song.track = 7;
    song.year = 2001;
    song.size = 123456;
    song.suffix = QStringLiteral("flac");
    // This time is local and the next one is UTC, so the two written forms, without and with a
    // trailing "Z", are both covered.
    song.starred = QDateTime(QDate(2024, 5, 1), QTime(8, 30));
    song.createTime = QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5, 6), Qt::UTC);
    song.duration = 245;
    song.bitRate = 900;
    song.path = QStringLiteral("Music/A/t.flac");
    song.rating = 4;
    song.trackGain = -6.5;
    song.canDelete = true;
    song.syncId = QStringLiteral("run-1");
    song.folderId = QStringLiteral("S1_default_/Music/A");
    song.localSong->cachedFilePath = QStringLiteral("/cache/42.flac");
    song.localSong->lyricOffset = -300;
    song.localSong->savedLyrics = QStringLiteral("[00:01.00]la");
    song.localSong->lastQueueOrder = 3;
    // Stored with the local state but not read along with a song, which the round trip below has
    // to allow for.
    song.localSong->lastPlayProgress = 99;
    return song;
}

} // namespace

TEST(SongRowsMapping, RowColumnsAndListEncodings)
{
    SongEntity song = fullSong();
    const RowValues row = songToRow(song);
    // The plain song columns come first and in the order of songColumns(). Derived ones such as
    // artist_fold follow, so a new column moves these counts.
    EXPECT_EQ(row.columns.mid(0, 42), songColumns());
    EXPECT_EQ(songColumns().size(), 42);
    EXPECT_EQ(row.value(QStringLiteral("_id")).toString(), QStringLiteral("subsonic_S1_42"));
    // Lists have a slash at both ends as well as between names, so one whole entry can be found as
    // "/A/" without matching part of a longer name.
    EXPECT_EQ(row.value(QStringLiteral("artist")).toString(), QStringLiteral("/A/B/"));
    EXPECT_EQ(row.value(QStringLiteral("artist_id")).toString(), QStringLiteral("/1/2/"));
    // Unset album artists are written as NULL, while an empty artist list below becomes "//". The
    // two columns treat "no names" differently.
    EXPECT_TRUE(row.value(QStringLiteral("album_artist")).isNull());
    EXPECT_TRUE(row.value(QStringLiteral("album_artist_id")).isNull());
    EXPECT_TRUE(row.value(QStringLiteral("disc_number")).isNull());
    EXPECT_EQ(row.value(QStringLiteral("starred")).toString(), QStringLiteral("2024-05-01T08:30:00.000"));
    EXPECT_EQ(row.value(QStringLiteral("create_time")).toString(), QStringLiteral("2023-01-02T03:04:05.006Z"));
    EXPECT_EQ(row.value(QStringLiteral("can_delete")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("missing")).toInt(), 0);
    EXPECT_EQ(row.value(QStringLiteral("artist_fold")).toString(), QStringLiteral("/a/b/"));

    song.artists.clear();
    EXPECT_EQ(songToRow(song).value(QStringLiteral("artist")).toString(), QStringLiteral("//"));
    // These are the local columns joined to a song select. The play progress is not among them.
    EXPECT_EQ(localSongColumns(QStringLiteral("b")),
              QStringLiteral("b.cached_file_path,b.recommend_date,b.last_queue_order,b.lyric_offset,b.saved_lyrics"));
}

TEST_F(SongRows, SongsRoundTripWithTheirLocalState)
{
    SongQueries songs(database);
    SongEntity full = fullSong();
    SongEntity bare = song(QStringLiteral("it's \"quoted\""), QStringLiteral("Bare"));
    bare.artists.clear();
    bare.artistIds.clear();
    test::awaitTask(songs.saveSongsWithLocalState({full, bare}));

    const std::optional<SongEntity> read = test::awaitTask(songs.querySongByKey(full.rowId));
    ASSERT_TRUE(read);
    SongEntity expected = full;
    // Saving adds the sort keys to the row, so the expected song needs them before the two can be
    // equal.
    computeRowSortKeys(expected);
    expected.localSong->lastPlayProgress.reset();  // not part of the joined select
    EXPECT_EQ(*read, expected);
    // The equality above still holds, because QDateTime compares the moment and not the time zone
    // it is expressed in.
    EXPECT_NE(read->createTime->timeSpec(), Qt::UTC);  // moved to local time
    // The key is in lower case with the number padded to five digits, so 7 sorts before 10.
    EXPECT_EQ(read->titleAlpha, QStringLiteral("track 00007"));

    // The full local state is read on its own.
    EXPECT_EQ(test::awaitTask(songs.queryLocalSongById(full.rowId))->lastPlayProgress, 99);

    const std::optional<SongEntity> bareRead = test::awaitTask(songs.querySongByKey(bare.rowId));
    ASSERT_TRUE(bareRead);
    EXPECT_EQ(bareRead->id, QStringLiteral("it's \"quoted\""));
    // An empty artist list does not survive the round trip: it is stored as "//" and comes back as
    // a list with one empty string.
    EXPECT_EQ(bareRead->artists, QStringList{QString()});  // "//" is one empty name
    EXPECT_TRUE(bareRead->albumArtists.isEmpty());
    EXPECT_FALSE(bareRead->starred);
    EXPECT_FALSE(bareRead->localSong->cachedFilePath);
}

TEST_F(SongRows, OddStoredValuesAndTypeErrors)
{
    {
        // The raw connection closes at the end of this block, before the songs are read.
        test::RawSqlite file(databasePath());
        file.exec(QStringLiteral(
            "INSERT INTO song (_id, server_type, server_id, section_id, item_id, title, album, artist, album_id, "
            "artist_id, type, can_delete, missing, starred, create_time) VALUES ('k1', 'subsonic', 'S1', 'default', "
            "'1', 'T', 'Al', '/', 'a', '/x/', 'music', 2, 1, '2024-05-01T08:30:00.000Z', 'not a date')"));
        // SQLite keeps a text it can't convert even in a number column, so this insert succeeds
        // and the error appears on reading.
        file.exec(QStringLiteral(
            "INSERT INTO song (_id, server_type, server_id, section_id, item_id, title, album, artist, album_id, "
            "artist_id, type, size) VALUES ('k2', 'subsonic', 'S1', 'default', '2', 'T', 'Al', '/a/', 'a', '/x/', "
            "'music', 'big')"));
    }
    SongQueries songs(database);
    const SongEntity odd = *test::awaitTask(songs.querySongByKey(QStringLiteral("k1")));
    // A lone slash has no pair of outer slashes to remove, so splitting gives two empty names
    // where "//" gives one.
    EXPECT_EQ(odd.artists, (QStringList{QString(), QString()}));  // "/" is split unchanged
    // The flag is true for 1; another non-zero number such as 2 reads as false.
    EXPECT_FALSE(odd.canDelete);
    EXPECT_TRUE(odd.missing);
    EXPECT_EQ(odd.starred, QDateTime(QDate(2024, 5, 1), QTime(8, 30), Qt::UTC));
    EXPECT_NE(odd.starred->timeSpec(), Qt::UTC);
    // An unreadable date becomes "no date" and does not fail the row, unlike the wrong type below.
    EXPECT_FALSE(odd.createTime);
    // No local state was inserted for k1. The song still gets one, empty but with the right row
    // id.
    EXPECT_EQ(odd.localSong->rowId, QStringLiteral("k1"));

    // A text where an integer must be fails the query rather than giving nothing.
    EXPECT_THROW(test::awaitTask(songs.querySongByKey(QStringLiteral("k2"))), RowTypeError);
}

TEST_F(SongRows, MissingLocallyFollowsTheCachedFile)
{
    SongEntity entity = song(QStringLiteral("1"), QStringLiteral("T"));
    EXPECT_TRUE(isSongMissingLocally(entity));
    entity.localSong->cachedFilePath = QDir(dirs.root()).filePath(QStringLiteral("a.mp3"));
    // A path alone is not enough: the file has not been created yet.
    EXPECT_TRUE(isSongMissingLocally(entity));
    // An empty file will do, since existence is what counts and not the content.
    QFile file(*entity.localSong->cachedFilePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(isSongMissingLocally(entity));
}
