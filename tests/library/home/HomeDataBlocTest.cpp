/*
 * Checks how the home page holder loads its sections, deletes playlists and chooses the daily
 * recommendation. SetUp fills the local database from a fake server and then switches to local
 * mode, so that afterwards only playlists need the network. Tests add events to a HomeDataBloc and
 * wait on its state, since the sections arrive separately and in no fixed order. The date on the
 * fake clock and the list id in the data fetch settings decide together whether a new list is
 * drawn.
 */
#include "library/home/HomeDataBloc.h"
#include "app/outcome/ShowOutcome.h"
#include "core/settings/SettingsSections.h"
#include "library/lists/ListRequests.h"

#include "core/settings/DataFetchSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/PlayerSettings.h"
#include "store/db/PlaylistQueries.h"

#include "FakeClock.h"

#include <QRegularExpression>
#include "tests/library/support/LibraryOpsFixture.h"

using namespace vantelo;

namespace {

// The home page of a synchronised server in local mode.
class HomeDataBlocTest : public test::LibraryOpsFixture {
protected:
    // 3 artists with 8 albums of 5 songs give 24 albums and 120 songs, more than the 20 entries a
    // section shows, so the limit is put to the test.
    HomeDataBlocTest() : LibraryOpsFixture(test::FakeSubsonicLibrary::generated(3, 8, 5))
    {
        server.library().addPlaylist(QStringLiteral("pl1"), QStringLiteral("Mix"), {QStringLiteral("s1")});
    }
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        // Every test starts from default settings, so no list id or suggestion type carries over
        // from another.
        sections.dataFetch.set(DataFetchSettings{});
        sections.player.set(PlayerSettings{});
        sections.other.set(OtherSettings{});
        // The list id begins with the current date, so the tests need a fixed day.
        clock->setNow(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        // The local copy: the server's songs and albums, read once.
        setDirectMode(true);
        SongsRequest all;
        test::awaitTask(songsExt(client(), database, all));
        AlbumsRequest albums;
        // Larger than the 24 albums, so one page fetches them all.
        albums.pageSize = 100;
        test::awaitTask(albumsExt(client(), database, albums));
        setDirectMode(false);
        // Forgets the requests made while filling the database, so methodsCalled() shows only
        // those of the test.
        server.clearRequests();
    }
    void TearDown() override
    {
        LibraryOpsFixture::TearDown();
    }
    // Sets the two load flags only; the date check and the reset stay off unless a test turns them
    // on.
    static LoadHomeDataEvent everything()
    {
        LoadHomeDataEvent event;
        event.loadPlaylist = true;
        event.loadRecommend = true;
        return event;
    }
    // Waits until every section has been delivered (or `done` holds).
    static bool settled(HomeDataBloc& bloc, std::function<bool(const HomeDataState&)> done)
    {
        return test::waitUntil([&] { return bloc.state().loadingCount() == 0 && done(bloc.state()); });
    }

    test::ScopedFakeClock clock;
};

TEST_F(HomeDataBlocTest, EverySectionArrivesWithoutOverwritingTheOthers)
{
    HomeDataBloc bloc(registry, database, sections, bus);
    bloc.add(everything());
    ASSERT_TRUE(settled(bloc, [](const HomeDataState& s) {
        return !s.playlists.isEmpty() && !s.recommendSongs.isEmpty() && s.recentAddedAlbums && s.recentPlayedSongs
            && s.oftenPlayedSongs && s.randomAlbums;
    }));
    const HomeDataState& state = bloc.state();
    EXPECT_EQ(state.playlists.size(), 1);
    // The recommendation has a limit of its own, 50 of the 120 songs, apart from the 20 of the
    // other sections.
    EXPECT_EQ(state.recommendSongs.size(), 50);
    // Each section holds 20 of the 24 albums and 120 songs.
    EXPECT_EQ(state.recentAddedAlbums->size(), 20);
    EXPECT_EQ(state.randomAlbums->size(), 20);
    EXPECT_EQ(state.recentPlayedSongs->size(), 20);
    EXPECT_EQ(state.oftenPlayedSongs->size(), 20);
    EXPECT_FALSE(state.recentPlayedAlbums.has_value()); // songs are suggested, not albums
    EXPECT_TRUE(sections.dataFetch.get().suggestionListId.startsWith(QStringLiteral("2026-12-13 ")));
    // Local mode: only the playlists were asked of the server.
    EXPECT_EQ(server.methodsCalled(), QStringList{QStringLiteral("getPlaylists")});
}

TEST_F(HomeDataBlocTest, TodaysRecommendationIsNotLoadedAgainUnlessAsked)
{
    // A list id with the date of the fake clock marks today's recommendation as already loaded.
    sections.dataFetch.get().suggestionListId = QStringLiteral("2026-12-13 abcdefghi");
    HomeDataBloc bloc(registry, database, sections, bus);
    LoadHomeDataEvent check;
    check.checkAndLoadRecommend = true;
    bloc.add(check);
    test::drainEvents();
    // The token is still empty, so no update has reached the state.
    EXPECT_TRUE(bloc.state().updateToken.isEmpty());

    // The same event one day later: the stored id now has an old date, and the check has to load
    // and store a new one.
    clock->setNow(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    bloc.add(check);
    ASSERT_TRUE(settled(bloc, [](const HomeDataState& s) { return !s.recommendSongs.isEmpty(); }));
    EXPECT_TRUE(sections.dataFetch.get().suggestionListId.startsWith(QStringLiteral("2026-12-14 ")));
}

TEST_F(HomeDataBlocTest, FailingLoadersClearTheirFlagsSoLaterLoadsRun)
{
    // A database that was never opened, so the loaders that read it fail.
    LibraryDatabase closed;
    HomeDataBloc bloc(registry, closed, sections, bus);
    // From here on the name means this event and hides the fixture's settings, which the holder
    // above has already received.
    LoadHomeDataEvent sections;
    sections.loadRecommend = true;
    bloc.add(sections);
    // The token must be set as well, because the loading count is also 0 before the load begins.
    ASSERT_TRUE(test::waitUntil([&] { return !bloc.state().updateToken.isEmpty() && bloc.state().loadingCount() == 0; }));
    ASSERT_TRUE(settled(bloc, [](const HomeDataState&) { return true; }));

    // The sections are not stuck: a new load starts the loaders again.
    int loadingStates = 0;
    QObject context;
    // Attached after the first load has settled, so only the second one can raise the counter. A
    // flag left set by the failure would keep the loaders from starting, and the count would stay
    // 0.
    bloc.listen(&context, [&](const HomeDataState& s) { loadingStates += s.loadingRandomAlbums ? 1 : 0; });
    LoadHomeDataEvent again;
    again.loadRecommend = true;
    bloc.add(again);
    ASSERT_TRUE(test::waitUntil([&] { return loadingStates > 0 && bloc.state().loadingCount() == 0; }));
}

TEST_F(HomeDataBlocTest, ARefusedDeleteKeepsTheStoredPlaylist)
{
    HomeDataBloc bloc(registry, database, sections, bus);
    bloc.add(everything());
    ASSERT_TRUE(settled(bloc, [](const HomeDataState& s) { return !s.playlists.isEmpty(); }));
    // The reply is a well-formed refusal with status "failed", not a network error.
    server.overrideMethod(QStringLiteral("deletePlaylist"), [](const test::RecordedRequest&) {
        return test::FakeReply::text(R"(<subsonic-response xmlns="http://subsonic.org/restapi" status="failed" version="1.16.1"><error code="50" message="not yours"/></subsonic-response>)",
                                     "text/xml");
    });
    // The application's listener shows what the holder publishes.
    const OutcomeListener outcomes(bus);
    ToastCenter::instance().clear();
    bloc.add(DeletePlaylistEvent{QStringLiteral("pl1")});
    ASSERT_TRUE(test::waitUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts().last(), std::make_pair(ToastKind::error, QStringLiteral("Delete failed")));
    // The stored copy may go only after the server has agreed to the delete.
    EXPECT_EQ(test::awaitTask(PlaylistQueries(database).querySongListsOfServer(serverId(), std::nullopt)).size(), 1);

    server.clearOverride(QStringLiteral("deletePlaylist"));
    ToastCenter::instance().clear();
    bloc.add(DeletePlaylistEvent{QStringLiteral("pl1")});
    // The toast and the shortened list are waited for together, as either may come first.
    ASSERT_TRUE(test::waitUntil([&] { return !toasts().isEmpty() && bloc.state().playlists.isEmpty(); }));
    EXPECT_EQ(toasts().last(), std::make_pair(ToastKind::success, QStringLiteral("Delete Success")));
    EXPECT_TRUE(test::awaitTask(PlaylistQueries(database).querySongListsOfServer(serverId(), std::nullopt)).isEmpty());
}

TEST_F(HomeDataBlocTest, EveryRefreshDrawsANewListOfTheDay)
{
    HomeDataBloc bloc(registry, database, sections, bus);
    LoadHomeDataEvent refresh;
    refresh.loadRecommend = true;
    refresh.resetRecommendDate = true;
    QStringList listIds;
    QList<QStringList> drawn;
    for (int round = 0; round < 2; ++round) {
        const QString before = bloc.state().updateToken;
        bloc.add(refresh);
        // The previous songs can stay in the state while new ones are drawn, so a new token is not
        // enough: from the second round on, the songs must also differ from the last draw.
        ASSERT_TRUE(settled(bloc, [&](const HomeDataState& s) {
            return s.updateToken != before && s.randomAlbums && !s.recommendSongs.isEmpty()
                && (drawn.isEmpty() || idsOf(s.recommendSongs) != drawn.last());
        }));
        listIds << sections.dataFetch.get().suggestionListId;
        drawn << idsOf(bloc.state().recommendSongs);
    }
    // The id is the date, a space and nine letters or digits, so two draws on one day can be told
    // apart.
    for (const QString& id : listIds)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^2026-12-13 [A-Za-z0-9]{9}$")).match(id).hasMatch()) << id.toStdString();
    EXPECT_NE(listIds[0], listIds[1]);
    EXPECT_NE(drawn[0], drawn[1]);

    // A new holder the same day (the app opened again) keeps today's list.
    HomeDataBloc reopened(registry, database, sections, bus);
    LoadHomeDataEvent open;
    open.loadRecommend = true;
    reopened.add(open);
    ASSERT_TRUE(settled(reopened, [](const HomeDataState& s) { return !s.recommendSongs.isEmpty(); }));
    EXPECT_EQ(sections.dataFetch.get().suggestionListId, listIds[1]);
    EXPECT_EQ(idsOf(reopened.state().recommendSongs), drawn[1]);
}

TEST_F(HomeDataBlocTest, ALoadWhileASectionRunsStartsOnlyThePlaylists)
{
    sections.dataFetch.get().suggestionListId = QStringLiteral("2026-12-13 abcdefghi");
    HomeDataBloc bloc(registry, database, sections, bus);
    // Marks one section as loading by hand. No loader stands behind the flag, so nothing clears it
    // and the loading count stays at 1 through the whole test.
    UpdateHomeDataEvent running;
    running.loadingRandomAlbums = true;
    bloc.add(running);
    int sectionsStarted = 0;
    QObject context;
    // A count above 1 would mean that a further section had started; loading the playlists must
    // not raise it.
    bloc.listen(&context, [&](const HomeDataState& s) { sectionsStarted += s.loadingCount() > 1 ? 1 : 0; });

    LoadHomeDataEvent refresh = everything();
    refresh.resetRecommendDate = true;
    bloc.add(refresh);
    ASSERT_TRUE(test::waitUntil([&] { return !bloc.state().playlists.isEmpty(); }));
    // Lets late events through, so that a section that started after the playlists would still be
    // noticed.
    test::drainEvents();
    EXPECT_EQ(sectionsStarted, 0);
    EXPECT_EQ(bloc.state().loadingCount(), 1);
    EXPECT_FALSE(bloc.state().recentAddedAlbums.has_value());
    EXPECT_TRUE(bloc.state().recommendSongs.isEmpty());
    // The reset still happened, so the next load draws a new list.
    EXPECT_NE(sections.dataFetch.get().suggestionListId, QStringLiteral("2026-12-13 abcdefghi"));
    EXPECT_EQ(server.methodsCalled(), QStringList{QStringLiteral("getPlaylists")});
}

TEST_F(HomeDataBlocTest, AlbumModeFillsOnlyThePlayedAlbums)
{
    sections.other.get().homeSuggestionType = HomeSuggestionType::album;
    HomeDataBloc bloc(registry, database, sections, bus);
    UpdateHomeDataEvent earlier;
    // Songs from before the switch to albums: the load must leave them in place instead of
    // clearing or refilling them.
    earlier.recentPlayedSongs = QList<SongEntity>{storedSong(QStringLiteral("x"), QStringLiteral("Kept"))};
    bloc.add(earlier);
    LoadHomeDataEvent load;
    load.loadRecommend = true;
    bloc.add(load);
    ASSERT_TRUE(settled(bloc, [](const HomeDataState& s) { return s.recentPlayedAlbums && s.oftenPlayedAlbums; }));
    EXPECT_LE(bloc.state().recentPlayedAlbums->size(), 20);
    EXPECT_EQ(idsOf(*bloc.state().recentPlayedSongs), QStringList{QStringLiteral("x")});
    // This section was never filled, so a value here would mean that album mode had loaded songs
    // too.
    EXPECT_FALSE(bloc.state().oftenPlayedSongs.has_value());
}

TEST(HomeDataPrintedForms, EventsAndStatesPrintAsLogged)
{
    LoadHomeDataEvent refresh;
    refresh.loadRecommend = true;
    refresh.resetRecommendDate = true;
    UpdateHomeDataEvent update;
    update.loadingRecommend = true;
    // Set to false on purpose of the form: it must print as false, while the flags that were not
    // set print as null.
    update.loadingRandomAlbums = false;
    HomeDataState updated;
    updated.updateToken = QStringLiteral("t");
    const std::pair<QString, const char*> cases[] = {
        {refresh.toString(), "LoadHomeDataEvent { loadPlaylist: false, loadRecommend: true, "
                             "checkAndLoadRecommend: false, resetRecommendDate: true }"},
        {update.toString(), "UpdateHomeDataEvent { loadingRecentAdded: null, loadingRecommend: true, "
                            "loadingRecentPlayed: null, loadingOftenPlayed: null, loadingRandomAlbums: false }"},
        {DeletePlaylistEvent{QStringLiteral("pl1")}.toString(), "DeletePlaylistEvent { playlistId: pl1 }"},
        {ClearHomeDataEvent{}.toString(), "ClearHomeDataEvent"},
        {HomeDataState{}.toString(), "HomeDataInitial"},
        {updated.toString(), "HomeDataUpdated"},
    };
    for (const auto& [printed, expected] : cases)
        EXPECT_EQ(printed, QString::fromUtf8(expected));
}

} // namespace
