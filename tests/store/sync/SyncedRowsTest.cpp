// The page writes of a sync leave the song table's per-section counts, its
// triggers and its search index as the row triggers would, however the pages
// repeat songs and whatever state the search index is in.
#include "store/db/SongSearchIndex.h"
#include "store/db/SqlStatement.h"
#include "store/sync/LibrarySyncWrites.h"

#include "tests/store/support/LibraryFixture.h"

#include <QSqlRecord>

using namespace vantelo;

namespace {

// Cases that leave out the server put the song on S1, so only songs meant for a second section
// name one.
struct PageSong {
    const char* id;
    const char* title;
    const char* server = "S1";
};

struct PageWrites {
    const char* name;
    // The search index set aside before the first page (a first sync), or complete.
    bool searchAside;
    // A step of its build after the first page, as a first sync takes while listing.
    bool stepAfterFirstPage;
    // Outer entries are pages in listing order, inner ones the songs of a page. An id listed
    // again, in the same page or a later one, stands for a newer version of that song, and its
    // last title is the one expected to stay.
    QList<QList<PageSong>> pages;
    // Pages given to one write as batches of their own (a listing step's pair).
    qsizetype pagesPerWrite = 1;
};

class SyncedRows : public test::LibraryFixture, public ::testing::WithParamInterface<PageWrites> {
protected:
    QStringList lines(const QString& sql)
    {
        return test::awaitTask(database.run([sql](QSqlDatabase& db) {
            QStringList found;
            SqlStatement query(db, sql);
            query.exec();
            while (query.next()) {
                QStringList values;
                // Width comes from the result's own record, so one helper serves selects of any
                // number of columns; a row such as a, one becomes "a|one".
                for (int column = 0; column < query.query().record().count(); ++column)
                    values << query.query().value(column).toString();
                found << values.join(QLatin1Char('|'));
            }
            return found;
        }));
    }
    // The SQL text is compared along with the name, so a trigger put back with a different body
    // shows up just as a missing one does.
    QStringList triggers() { return lines(QStringLiteral("SELECT name, sql FROM sqlite_schema WHERE type = 'trigger' ORDER BY name")); }
    // The songs whose folded search columns the index finds holding `text`.
    QStringList found(const QString& text)
    {
        // The double quotes make FTS5 read `text` as one phrase. It is pasted in unescaped, so it
        // must hold no quote characters of its own.
        return lines(QStringLiteral("SELECT s.item_id FROM song s WHERE s.rowid IN (SELECT rowid FROM song_search "
                                    "WHERE song_search MATCH '\"%1\"') ORDER BY s.item_id")
                         .arg(text));
    }
};

} // namespace

TEST_P(SyncedRows, CountsTriggersAndSearchIndexFollowTheRows)
{
    const PageWrites& writes = GetParam();
    LibrarySyncWrites syncWrites(database);
    test::awaitTask(database.buildSearchIndex(1000));
    if (writes.searchAside)
        ASSERT_TRUE(test::awaitTask(syncWrites.setSearchIndexAsideWhileEmpty()));
    // Taken after the index may have been set aside, so each write is compared with the triggers
    // it started from.
    const QStringList triggersBefore = triggers();
    ASSERT_EQ(triggersBefore.size(), 6);

    QMap<QString, QString> titles;
    // With two pages and pagesPerWrite 2 the loop runs once and hands both over as two batches of
    // one write; with 1 it makes two writes. pagesPerWrite must stay above zero or the loop would
    // not advance.
    for (qsizetype page = 0; page < writes.pages.size(); page += writes.pagesPerWrite) {
        std::vector<SyncedSongRows> batches;
        for (const QList<PageSong>& listedPage : writes.pages.mid(page, writes.pagesPerWrite)) {
            QList<SongEntity> songs;
            for (const PageSong& listed : listedPage) {
                songs.append(song(QString::fromLatin1(listed.id), QString::fromUtf8(listed.title),
                                  QString::fromLatin1(listed.server)));
                // Overwriting keeps the last title listed: "early" followed by "one" for song a
                // leaves "one".
                titles[QString::fromLatin1(listed.id)] = QString::fromUtf8(listed.title);
            }
            batches.push_back(syncedSongRows(songs));
        }
        test::awaitTask(syncWrites.saveSyncedRows(std::move(batches)));
        EXPECT_EQ(triggers(), triggersBefore) << "page " << page;
        if (page == 0 && writes.stepAfterFirstPage)
            test::awaitTask(database.stepSearchIndex(int(writes.pages.first().size())));
    }

    // Zero counts are filtered out because grouping the song table yields no row for a section
    // without songs. In the first case S1 ends with three songs and S2 with one.
    EXPECT_EQ(lines(QStringLiteral("SELECT server_id, section_id, songs FROM song_scope_count WHERE songs <> 0 ORDER BY 1, 2")),
              lines(QStringLiteral("SELECT server_id, section_id, count(*) FROM song GROUP BY 1, 2 ORDER BY 1, 2")));
    EXPECT_EQ(lines(QStringLiteral("SELECT item_id, title FROM song ORDER BY item_id")),
              [&] {
                  // QMap iterates in key order, which for these plain ASCII ids matches the ORDER
                  // BY of the query.
                  QStringList expected;
                  for (auto it = titles.cbegin(); it != titles.cend(); ++it)
                      expected << it.key() + QLatin1Char('|') + it.value();
                  return expected;
              }());
    if (!writes.searchAside) {
        // Complete all along: each page's notes are applied with it.
        EXPECT_TRUE(test::awaitTask(database.run([](QSqlDatabase& db) { return SongSearchIndex::isReady(db); })));
        EXPECT_EQ(found(QStringLiteral("late")), (QStringList{QStringLiteral("c")}));
    }
    test::awaitTask(database.buildSearchIndex(1000));
    test::awaitTask(database.run([](QSqlDatabase& db) {
        // The non-zero rank makes FTS5 also compare an external content index with its content
        // table, not just check its own structure; a mismatch fails the statement.
        execSql(db, QStringLiteral("INSERT INTO song_search(song_search, rank) VALUES ('integrity-check', 1)"));
    }));
    EXPECT_EQ(found(QStringLiteral("late")), (QStringList{QStringLiteral("c")}));
    EXPECT_EQ(found(QStringLiteral("early")), QStringList()) << "the replaced titles are gone from the index";
}

// The shared checks need every case to end with "late" in the title of song c alone and with no
// title containing "early". Names become part of the test names, so they must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    SyncedRows, SyncedRows,
    ::testing::Values(
        PageWrites{"FirstSyncTwoSections", true, false, {{{"a", "one"}, {"b", "two", "S2"}}, {{"c", "late"}, {"d", "four"}}}},
        PageWrites{"FirstSyncRepeatsWithinAndAcrossPages",
                   true,
                   false,
                   {{{"a", "early"}, {"b", "two"}, {"a", "one"}}, {{"b", "two again"}, {"c", "late"}}}},
        PageWrites{"FirstSyncReplacesRowsItsStepIndexed",
                   true,
                   true,
                   {{{"a", "early"}, {"b", "two"}}, {{"a", "one"}, {"c", "late"}, {"b", "early too"}, {"b", "two"}}}},
        PageWrites{"FirstSyncRepeatsAcrossBatchesOfOneWrite",
                   true,
                   false,
                   {{{"a", "early"}, {"b", "two", "S2"}}, {{"b", "two again", "S2"}, {"a", "one"}, {"c", "late"}}},
                   2},
        PageWrites{"CompleteIndexReplacesRowsAcrossBatches",
                   false,
                   false,
                   {{{"a", "early"}, {"e", "two", "S2"}}, {{"e", "two again", "S2"}, {"c", "late"}, {"a", "one"}}},
                   2},
        PageWrites{"CompleteIndexReplacesRows",
                   false,
                   false,
                   {{{"a", "early"}, {"e", "two", "S2"}}, {{"e", "two again", "S2"}, {"c", "late"}, {"a", "one"}}}}),
    [](const auto& info) { return std::string(info.param.name); });
