#include "store/db/SongQueries.h"
#include "tests/store/db/LibraryFiles.h"

#include "SyncFixture.h"

#include <functional>
#include <limits>
#include <optional>

using namespace vantelo;

namespace {

// A first sync into an empty library writes its pages without the song
// table's plain indexes and builds them when its listing ends.
class FirstSyncIndexes : public test::SyncFixture {
protected:
    QString path() const { return QDir(dirs.root()).filePath(QStringLiteral("library.db")); }

    // The song table's plain indexes, read on a connection of the test's own
    // (the run may be waiting for a page).
    QStringList songIndexes() const
    {
        QStringList names;
        for (const QVariantList& row :
             test::RawSqlite(path()).rows(QStringLiteral("SELECT name FROM pragma_index_list('song') "
                                                         "WHERE \"unique\" = 0 ORDER BY name")))
            names << row.value(0).toString();
        return names;
    }

    // The schema a new file gets.
    QStringList freshSchema() const
    {
        const QString freshPath = QDir(dirs.root()).filePath(QStringLiteral("fresh.db"));
        {
            LibraryDatabase fresh;
            test::awaitTask(fresh.open(freshPath));
        }
        return test::RawSqlite(freshPath).schema();
    }

    // Up to which row the search index holds the songs.
    qint64 searchIndexMark() const
    {
        return test::RawSqlite(path()).scalar(QStringLiteral("SELECT built_through FROM song_search_state")).toLongLong();
    }

    // What the search index holds, by song id: every trigram with its column
    // and offset, every character and pair token, and the per-section
    // character counts.
    QStringList searchIndexEntries() const
    {
        test::RawSqlite raw(path());
        raw.exec(QStringLiteral("CREATE VIRTUAL TABLE temp.trigrams USING fts5vocab(main, song_search, instance)"));
        raw.exec(QStringLiteral("CREATE VIRTUAL TABLE temp.grams USING fts5vocab(main, song_gram, instance)"));
        QStringList entries = raw.lines(QStringLiteral("SELECT 't', v.term, s._id, v.col, v.offset FROM temp.trigrams v "
                                                       "LEFT JOIN song s ON s.rowid = v.doc"));
        entries += raw.lines(QStringLiteral("SELECT 'g', v.term, s._id FROM temp.grams v LEFT JOIN song s ON s.rowid = v.doc"));
        entries += raw.lines(QStringLiteral("SELECT 'c', server_id, section_id, ch, songs FROM song_char_count"));
        entries.sort();
        return entries;
    }

    // Every stored song, every column but the run id that wrote it.
    QStringList songRows() const
    {
        test::RawSqlite raw(path());
        QStringList columns = raw.columns(QStringLiteral("song"));
        columns.removeAll(QStringLiteral("sync_id"));
        return raw.lines(QStringLiteral("SELECT ") + columns.join(QLatin1Char(','))
                         + QStringLiteral(" FROM song ORDER BY _id"));
    }
};

} // namespace

TEST_F(FirstSyncIndexes, AFirstRunWritesWithoutThemAndLeavesWhatARunWithThemLeaves)
{
    fillLibrary(2500);
    QStringList indexesWhileListing{QStringLiteral("not read")};
    library.onRequest = [&](const QString& operation, int page) {
        if (operation == QStringLiteral("getSongs") && page == 3)
            indexesWhileListing = songIndexes();
    };
    sync();
    library.onRequest = {};

    EXPECT_TRUE(indexesWhileListing.isEmpty()) << indexesWhileListing.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(count("song"), 2500);
    EXPECT_EQ(test::RawSqlite(path()).schema(), freshSchema());
    const QStringList firstRun = songRows();

    // A forced run over the full library writes every row again with the
    // indexes in place.
    sync(true);
    EXPECT_EQ(songRows(), firstRun);
    EXPECT_EQ(test::RawSqlite(path()).schema(), freshSchema());
    EXPECT_EQ(log.text().count(QStringLiteral("同步任务完成")), 2);
}

TEST_F(FirstSyncIndexes, AFirstRunFillsTheSearchIndexAtTheEndAsBatchByBatchUpkeepWould)
{
    fillLibrary(2500);
    std::optional<qint64> markWhileListing;
    library.onRequest = [&](const QString& operation, int page) {
        if (operation == QStringLiteral("getSongs") && page == 3)
            markWhileListing = searchIndexMark();
    };
    sync();
    library.onRequest = {};

    EXPECT_EQ(markWhileListing, 0) << "the pages are written with the search index set aside";
    EXPECT_EQ(searchIndexMark(), std::numeric_limits<qint64>::max());
    const QStringList builtAtTheEnd = searchIndexEntries();
    EXPECT_EQ(builtAtTheEnd.filter(QRegularExpression(QStringLiteral("^g\\|u73\\|"))).size(), 2500)
        << "every song's title holds an s";
    EXPECT_TRUE(builtAtTheEnd.filter(QStringLiteral("NULL")).isEmpty()) << "no entry of a song that is not stored";

    // A forced run replaces every row with the index in place, which then
    // takes in each batch's changes as it is written.
    sync(true);
    EXPECT_EQ(searchIndexMark(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(searchIndexEntries(), builtAtTheEnd);
}

TEST_F(FirstSyncIndexes, TheSearchIndexFollowsTheListingAndEndsAsBatchByBatchUpkeepWould)
{
    fillLibrary(4500);
    std::optional<qint64> markWhileListing;
    library.onRequest = [&](const QString& operation, int) {
        // Asked once the listing is over and every page written, before the
        // rest of the index is built: the steps queued between the writes
        // have run.
        if (operation == QStringLiteral("getArtists"))
            markWhileListing = searchIndexMark();
    };
    sync();
    library.onRequest = {};

    ASSERT_TRUE(markWhileListing.has_value());
    EXPECT_GE(*markWhileListing, 1000) << "the first pair is searchable by the index while the listing goes on";
    EXPECT_LT(*markWhileListing, 4500);
    EXPECT_EQ(searchIndexMark(), std::numeric_limits<qint64>::max());
    const QStringList builtInSteps = searchIndexEntries();
    EXPECT_EQ(builtInSteps.filter(QRegularExpression(QStringLiteral("^g\\|u73\\|"))).size(), 4500);
    EXPECT_TRUE(builtInSteps.filter(QStringLiteral("NULL")).isEmpty()) << "no entry of a song that is not stored";

    sync(true);
    EXPECT_EQ(searchIndexEntries(), builtInSteps);
}

// A library larger than a full step of the build is indexed for search in
// steps while it is listed, the last rows once the listing ends; searches
// through the index then find what reading every song finds.
TEST_F(FirstSyncIndexes, ALargeLibraryIsIndexedWhileListedAndSearchesFindWhatAScanFinds)
{
    fillLibrary(21000);
    std::optional<qint64> markWhenListed;
    library.onRequest = [&](const QString& operation, int) {
        if (operation == QStringLiteral("getArtists"))
            markWhenListed = searchIndexMark();
    };
    sync();
    library.onRequest = {};

    ASSERT_TRUE(markWhenListed.has_value());
    EXPECT_GE(*markWhenListed, 15000) << "most of the library is indexed while it is listed";
    EXPECT_LT(*markWhenListed, 21000);
    EXPECT_EQ(searchIndexMark(), std::numeric_limits<qint64>::max());

    SongQueries songs(database);
    const std::optional<QString> section = client().currentSectionId();
    // The first pages of each search, as song ids.
    auto found = [&] {
        QStringList ids;
        for (const char* keyword : {"Song 2", "song 20999", "7", "ng", "Artist 1", "Album 2", "nothing like it"}) {
            for (qint64 page = 1; page <= 3; ++page) {
                for (const SongEntity& song :
                     test::awaitTask(songs.searchSongsByTitle(QString::fromUtf8(keyword), server->id(), section, page)))
                    ids << QString::fromUtf8(keyword) + u'|' + song.id;
            }
        }
        return ids;
    };
    ASSERT_TRUE(test::awaitTask(songs.isSearchIndexReady()));
    const QStringList indexed = found();
    test::awaitTask(database.run([](QSqlDatabase& db) {
        QSqlQuery(db).exec(QStringLiteral("UPDATE song_search_state SET built_through = 0"));
    }));
    ASSERT_FALSE(test::awaitTask(songs.isSearchIndexReady()));
    EXPECT_EQ(indexed, found());
    EXPECT_GT(indexed.size(), 1000);
}

struct CutFirstRun {
    const char* name;
    qint64 stored;
    std::function<void(test::FakeLibrary&, ServerSyncRunner&, const QString& serverId)> cut;
};

class CutFirstRunGetsItsIndexes : public FirstSyncIndexes, public ::testing::WithParamInterface<CutFirstRun> {};

// However the listing ends, the songs it stored are indexed when the run ends
// (a cancelled run still stores the pair it asked before the cancellation).
TEST_P(CutFirstRunGetsItsIndexes, TheSongsStoredAreIndexed)
{
    fillLibrary(2500);
    GetParam().cut(library, runner, server->id());
    sync();

    EXPECT_EQ(count("song"), GetParam().stored);
    EXPECT_EQ(test::RawSqlite(path()).schema(), freshSchema());
    EXPECT_EQ(test::RawSqlite(path()).scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(searchIndexMark(), std::numeric_limits<qint64>::max()) << "the stored songs are searchable by the index";
    EXPECT_FALSE(log.text().contains(QStringLiteral("同步任务完成")));
}

INSTANTIATE_TEST_SUITE_P(FirstSyncIndexes, CutFirstRunGetsItsIndexes,
                         ::testing::Values(CutFirstRun{"PageFails", 1000,
                                                       [](test::FakeLibrary& l, ServerSyncRunner&, const QString&) {
                                                           l.failingPage[QStringLiteral("getSongs")] = 3;
                                                       }},
                                           CutFirstRun{"CancelledWhileThePairAheadIsAsked", 2000,
                                                       [](test::FakeLibrary& l, ServerSyncRunner& runner, const QString& id) {
                                                           l.onRequest = [&runner, id](const QString& operation, int page) {
                                                               if (operation == QStringLiteral("getSongs") && page == 3)
                                                                   runner.cancelServerDataSync(id);
                                                           };
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });
