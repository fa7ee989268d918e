// An artist's songs come from the song-artist index table; they must be the
// songs the slash-list pattern match over every row finds, for every writer.
#include "store/db/LibrarySchema.h"
#include "store/db/SongQueries.h"

#include "LibraryFiles.h"
#include "tests/store/support/LibraryFixture.h"

#include <QSet>

using namespace vantelo;

namespace {

struct Credits {
    const char* id;
    QStringList artistIds;
    QStringList albumArtistIds;
};

// Order matters, since a test changes the first three rows by position. twice credits ar-1 in both
// lists and must still come back as one song. escapes holds quotes, a backslash, a comma, a tab
// and a line break, which must survive the way into the index unchanged. suffix holds ar-1 only as
// a part of longer ids.
const Credits kCreditedSongs[] = {
    {"duo", {"ar-1", "ar-2"}, {"ar-3"}},
    {"prefix", {"ar-10"}, {}},
    {"twice", {"ar-1"}, {"ar-1"}},
    {"escapes", {"q\"u\\o,te", "tab\tnew\nline"}, {}},
    {"suffix", {"ar-1x"}, {"x-ar-1"}},
    {"wide", {"日本", "ar-2"}, {}},
};

// "ar" and "1" are only pieces of stored ids, so both lookups must find nothing for them.
const char* const kLookedUpArtistIds[] = {"ar-1", "ar-10", "ar-2", "ar-3", "q\"u\\o,te", "tab\tnew\nline", "日本", "ar", "1", "x-ar-1"};

class SongArtistIndexTest : public test::LibraryFixture {
protected:
    void SetUp() override
    {
        test::LibraryFixture::SetUp();
        test::awaitTask(SongQueries(database).saveSongsWithLocalState(songs()));
    }

    // Builds a new list on each call, so a test can change its copy and write it back over the
    // rows saved in SetUp.
    static QList<SongEntity> songs()
    {
        QList<SongEntity> list;
        for (const Credits& credits : kCreditedSongs) {
            SongEntity song = test::LibraryFixture::song(QString::fromUtf8(credits.id), QStringLiteral("T"));
            song.artistIds = credits.artistIds;
            song.albumArtistIds = credits.albumArtistIds;
            list << song;
        }
        return list;
    }

    // Looks the artist up as the application's query does, with no server filter and with size 0
    // for all matches.
    QSet<QString> indexed(const QString& artistId)
    {
        const auto page = test::awaitTask(SongQueries(database).querySongsPage(
            {ListFilter{FilterType::artist, artistId}}, 1, 0, {SortType::idAsc}, MusicServerType::subsonic));
        QSet<QString> ids;
        for (const SongEntity& song : page.items)
            ids.insert(song.id);
        return ids;
    }

    // The match over every row that the index replaces.
    QSet<QString> scanned(const QString& artistId)
    {
        return test::awaitTask(database.run([artistId](QSqlDatabase& db) {
            // The slashes on both sides make the pattern match whole ids: "%/ar-1/%" misses
            // "/ar-10/". A percent sign or underscore in the id would act as a wildcard; none of
            // the looked-up ids has one.
            const QString pattern = QStringLiteral("%/") + artistId + QStringLiteral("/%");
            QSqlQuery query(db);
            query.prepare(QStringLiteral("SELECT item_id FROM song WHERE artist_id like ? OR album_artist_id like ?"));
            query.addBindValue(pattern);
            query.addBindValue(pattern);
            query.exec();
            QSet<QString> ids;
            while (query.next())
                ids.insert(query.value(0).toString());
            return ids;
        }));
    }

    // Compares both lookups for each listed id, including those that find nothing.
    void expectAgreement()
    {
        for (const char* artistId : kLookedUpArtistIds) {
            SCOPED_TRACE(artistId);
            EXPECT_EQ(indexed(QString::fromUtf8(artistId)), scanned(QString::fromUtf8(artistId)));
        }
    }
};

} // namespace

// Agreement alone would also hold if both lookups came back empty, so two results are pinned to
// fixed ids too.
TEST_F(SongArtistIndexTest, FindsWhatThePatternMatchFinds)
{
    expectAgreement();
    EXPECT_EQ(indexed(QStringLiteral("ar-1")), (QSet<QString>{"duo", "twice"}));
    EXPECT_EQ(indexed(QStringLiteral("q\"u\\o,te")), QSet<QString>{"escapes"});
}

// Sends the changes through three write paths: saveSongs for the first two songs, updateSongRow
// for the third and a delete for wide. Each must drop old index entries as well as add new ones.
TEST_F(SongArtistIndexTest, FollowsRewrittenAndDeletedSongs)
{
    SongQueries queries(database);
    QList<SongEntity> changed = songs();
    changed[0].artistIds = {QStringLiteral("ar-10")};
    changed[0].albumArtistIds.clear();
    changed[1].albumArtistIds = {QStringLiteral("ar-3")};
    test::awaitTask(queries.saveSongs(changed.mid(0, 2)));
    changed[2].artistIds = {QStringLiteral("ar-2")};
    changed[2].albumArtistIds.clear();
    test::awaitTask(queries.updateSongRow(changed[2]));
    test::awaitTask(queries.deleteSongRowsByItemId(QStringLiteral("wide"), QStringLiteral("S1"), std::nullopt));

    expectAgreement();
    EXPECT_EQ(indexed(QStringLiteral("ar-10")), (QSet<QString>{"duo", "prefix"}));
    // duo gave up ar-2, wide was deleted and twice took it on, so one song is left.
    EXPECT_EQ(indexed(QStringLiteral("ar-2")), QSet<QString>{"twice"});
    EXPECT_EQ(indexed(QStringLiteral("日本")), QSet<QString>{});
}

// Makes an older file out of a current one: save the songs, remove the index table with its
// triggers, set the version back, then open it again.
TEST_F(SongArtistIndexTest, UpgradeFillsTheIndexFromStoredSongs)
{
    const QString path = QDir(dirs.root()).filePath(QStringLiteral("v26.db"));
    {
        // The block ends the life of this database before the file is altered through a raw
        // connection.
        LibraryDatabase older;
        test::awaitTask(older.open(path));
        test::awaitTask(SongQueries(older).saveSongsWithLocalState(songs()));
    }
    {
        test::RawSqlite file(path);
        for (const char* statement : {"DROP TRIGGER song_artist_insert", "DROP TRIGGER song_artist_update",
                                      "DROP TRIGGER song_artist_delete", "DROP TABLE song_artist", "PRAGMA user_version = 26"})
            file.exec(QString::fromUtf8(statement));
    }
    LibraryDatabase upgraded;
    test::awaitTask(upgraded.open(path));
    EXPECT_EQ(test::awaitTask(upgraded.userVersion()), LibrarySchema::kCurrentVersion);
    // Reads the table itself, so the check shows what the upgrade stored. duo has two artists and
    // one album artist, hence three rows, and ORDER BY 2 sorts them by artist id.
    const QStringList rows = test::RawSqlite(path).lines(
        QStringLiteral("SELECT s.item_id, r.artist_id FROM song_artist r JOIN song s ON s._id = r.song_id "
                       "WHERE s.item_id = 'duo' ORDER BY 2"));
    EXPECT_EQ(rows, (QStringList{"duo|ar-1", "duo|ar-2", "duo|ar-3"}));
}
