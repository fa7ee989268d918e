/*
 * Reads playlists and their songs through a server client, stores them in the local database, and
 * adds songs to a playlist. Paging is tested with a stub client of numbered songs, failures and
 * changes with the fake server behind the real client. Tests first fill the database by a
 * successful read and then break or disconnect the server, because the fallback can return only
 * what an earlier read has stored. entries() looks past the library code into the relation table.
 */
#include "library/playlists/PlaylistSongs.h"

#include "store/db/PlaylistQueries.h"

#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/library/support/PagingStubApi.h"
#include "tests/server/core/LoggedLines.h"

#include <QSqlQuery>

using namespace vantelo;

namespace {

class PlaylistSongsTest : public test::LibraryOpsFixture {
protected:
    PlaylistSongsTest() : LibraryOpsFixture(library()) {}

    // s1 and s2 are in "Mix" and s3 in "Quiet", which leaves s4 free for the failing add.
    static test::FakeSubsonicLibrary library()
    {
        test::FakeSubsonicLibrary library = test::FakeSubsonicLibrary::generated(1, 1, 5);
        library.addPlaylist(QStringLiteral("pl1"), QStringLiteral("Mix"), {QStringLiteral("s1"), QStringLiteral("s2")});
        library.addPlaylist(QStringLiteral("pl2"), QStringLiteral("Quiet"), {QStringLiteral("s3")});
        return library;
    }
    // The stored entries of a playlist key: "index:song item" in position order.
    QStringList entries(const QString& key)
    {
        // The key is captured by value, so the query holds its own copy. Only the part of the
        // stored song id after its last underscore is kept, which is the server's item id.
        return test::awaitTask(database.run([key](QSqlDatabase& db) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("select list_index, song_id from song_list_relation where song_list_id = ? "
                                         "order by list_index"));
            query.addBindValue(key);
            query.exec();
            QStringList found;
            while (query.next())
                found << query.value(0).toString() + QLatin1Char(':') + query.value(1).toString().section(u'_', -1);
            return found;
        }));
    }
    QStringList playlistNames(const QList<PlaylistEntity>& playlists)
    {
        QStringList names;
        for (const PlaylistEntity& playlist : playlists)
            names << playlist.name;
        // Sorted so that the comparisons do not depend on the order in which playlists are
        // returned.
        names.sort();
        return names;
    }
};

TEST_F(PlaylistSongsTest, PagesOfAPlaylistKeepTheirPositions)
{
    // 150 songs in pages of 100 leave 50 for the second page.
    test::PagingStubApi stub(150);
    const QList<SortType> byId{SortType::idAsc};
    const PagedResult<SongEntity> first =
        test::awaitTask(songsInPlaylist(stub, database, QStringLiteral("big"), QStringLiteral("Big"), 100, byId, 1));
    const PagedResult<SongEntity> second =
        test::awaitTask(songsInPlaylist(stub, database, QStringLiteral("big"), QStringLiteral("Big"), 100, byId, 2));
    ASSERT_EQ(second.items.size(), 50);

    const QStringList stored = entries(playlistKeyOf(stub, QStringLiteral("big")));
    ASSERT_EQ(stored.size(), 150);
    EXPECT_EQ(stored.first(), QStringLiteral("0:p1"));
    // The first song of page 2 goes to position (2 - 1) * 100 + 0 = 100. Storing page 2 must
    // neither restart at 0 nor remove page 1.
    EXPECT_EQ(stored.at(100), QStringLiteral("100:p101"));
    EXPECT_EQ(stored.last(), QStringLiteral("149:p150"));

    // The stored second page is the server's second page.
    const PagedResult<SongEntity> local = test::awaitTask(
        localPlaylistSongsPage(stub, database, QStringLiteral("big"), 100, 2, SortType::addTimeAsc));
    EXPECT_EQ(idsOf(local.items), idsOf(second.items));
    // The total counts the whole playlist, not the 50 songs of this page.
    EXPECT_EQ(local.total, 150);
    for (const SongEntity& song : local.items)
        EXPECT_TRUE(song.removeId.has_value());
}

TEST_F(PlaylistSongsTest, AWholeReadReplacesEveryEntryAndSongsWithoutEntryIdsGetNone)
{
    test::PagingStubApi stub(300);
    // The second song, p2 at position 1, loses its entry id.
    stub.songs[1].removeId = std::nullopt;
    const QList<SortType> byId{SortType::idAsc};
    // A page size of 0 asks for the whole playlist.
    const PagedResult<SongEntity> all =
        test::awaitTask(songsInPlaylist(stub, database, QStringLiteral("big"), QStringLiteral("Big"), 0, byId));
    EXPECT_EQ(all.items.size(), 300);
    // The whole read is split into pages of 250: the first brings 250 songs, the second the
    // remaining 50, and a page that is not full ends the reading.
    EXPECT_EQ(stub.pagesAsked, (QList<std::pair<int, int>>{{1, 250}, {2, 250}}));
    const QStringList stored = entries(playlistKeyOf(stub, QStringLiteral("big")));
    // p2 is still among the 300 returned songs, but without an entry id it gets no row in the
    // playlist.
    EXPECT_EQ(stored.size(), 299);
    EXPECT_FALSE(stored.contains(QStringLiteral("1:p2")));
    // The song itself is in the library.
    EXPECT_TRUE(test::awaitTask(SongQueries(database).querySongByServerItemId(QStringLiteral("S1"), QStringLiteral("p2"))));
}

TEST_F(PlaylistSongsTest, FailuresAndAMissingLineReadTheStoredEntriesDeletingNothing)
{
    test::LoggedLines log;
    const QList<SortType> byId{SortType::idAsc};
    // Fills the local entries that the two reads below fall back to.
    const PagedResult<SongEntity> read =
        test::awaitTask(songsInPlaylist(client(), database, QStringLiteral("pl1"), QStringLiteral("Mix"), 0, byId));
    EXPECT_EQ(idsOf(read.items), (QStringList{QStringLiteral("s1"), QStringLiteral("s2")}));

    // Stays in force for the rest of the test, so the offline read cannot get its songs from the
    // server either.
    server.overrideMethod(QStringLiteral("getPlaylist"),
                          [](const test::RecordedRequest&) { return test::FakeReply::text("down", "text/plain", 500); });
    const QList<SortType> inOrder{SortType::addTimeAsc};
    const PagedResult<SongEntity> failed =
        test::awaitTask(songsInPlaylist(client(), database, QStringLiteral("pl1"), QStringLiteral("Mix"), 10, inOrder));
    EXPECT_EQ(idsOf(failed.items), (QStringList{QStringLiteral("s1"), QStringLiteral("s2")}));
    EXPECT_TRUE(log.text().contains(QStringLiteral("songsInPlaylist error: ")));

    // Cleared so that the count below covers the offline read alone: without a line no request is
    // even tried.
    server.clearRequests();
    client().setLineChosen(false);
    const PagedResult<SongEntity> offline =
        test::awaitTask(songsInPlaylist(client(), database, QStringLiteral("pl1"), QStringLiteral("Mix"), 10, inOrder));
    EXPECT_EQ(offline.items.size(), 2);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(PlaylistSongsTest, PlaylistsAreReplacedFromTheServerAndKeptWithoutALine)
{
    EXPECT_EQ(playlistNames(test::awaitTask(playlistsExt(client(), database))),
              (QStringList{QStringLiteral("Mix"), QStringLiteral("Quiet")}));

    // A playlist deleted on the server goes from the local copy too.
    server.library().playlists.removeLast();
    // The list from the server replaces the stored one, so "Quiet" is gone here too.
    EXPECT_EQ(playlistNames(test::awaitTask(playlistsExt(client(), database))), QStringList{QStringLiteral("Mix")});

    // Without a line the client would answer no playlists: the stored ones stay.
    server.library().playlists.clear();
    client().setLineChosen(false);
    EXPECT_EQ(playlistNames(test::awaitTask(playlistsExt(client(), database))), QStringList{QStringLiteral("Mix")});
    client().setLineChosen(true);
    // The server's library is still empty, so a successful answer would now remove "Mix". An error
    // must not be taken for an empty list.
    server.overrideMethod(QStringLiteral("getPlaylists"),
                          [](const test::RecordedRequest&) { return test::FakeReply::text("down", "text/plain", 500); });
    EXPECT_EQ(playlistNames(test::awaitTask(playlistsExt(client(), database))), QStringList{QStringLiteral("Mix")});
}

TEST_F(PlaylistSongsTest, AddingSkipsSongsAlreadyInThePlaylist)
{
    // Two of the three songs are already in the playlist; just s3 is appended, behind the existing
    // ones.
    const WithOutcome<PlaylistAdd> added = test::awaitTask(addSongsToPlaylist(
        registry, database, {QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3")},
        QStringLiteral("pl1"), QStringLiteral("Mix"), true));
    EXPECT_TRUE(added.value.added);
    EXPECT_EQ(server.library().playlistEntries(QStringLiteral("pl1")),
              (QStringList{QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3")}));
    // The message is returned for the caller to show; the function itself raises no toast.
    EXPECT_EQ(added.outcome, Outcome::success(QStringLiteral("Added successfully")));
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_FALSE(ToastCenter::instance().loadingVisible());
}

TEST_F(PlaylistSongsTest, AFailingAddAnswersAddFailed)
{
    server.overrideMethod(QStringLiteral("updatePlaylist"),
                          [](const test::RecordedRequest&) { return test::FakeReply::text("down", "text/plain", 500); });
    const WithOutcome<PlaylistAdd> added = test::awaitTask(addSongsToPlaylist(
        registry, database, {QStringLiteral("s4")}, QStringLiteral("pl1"), QStringLiteral("Mix"), false));
    EXPECT_FALSE(added.value.added);
    // The result reports the attempt and its success separately: a refused update leaves asked
    // true and added false.
    EXPECT_TRUE(added.value.asked);
    EXPECT_EQ(added.outcome, Outcome::error(QStringLiteral("Add failed")));
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_FALSE(ToastCenter::instance().loadingVisible());
}

} // namespace
