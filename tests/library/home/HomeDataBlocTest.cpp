#include "library/home/HomeDataBloc.h"
#include "library/lists/ListRequests.h"

#include "core/settings/DataFetchSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/PlayerSettings.h"
#include "store/db/PlaylistQueries.h"

#include "FakeClock.h"
#include "tests/library/support/LibraryOpsFixture.h"

using namespace vantelo;

namespace {

// The home page of a synchronised server in local mode.
class HomeDataBlocTest : public test::LibraryOpsFixture {
protected:
    HomeDataBlocTest() : LibraryOpsFixture(test::FakeSubsonicLibrary::generated(2, 6, 5))
    {
        server.library().addPlaylist(QStringLiteral("pl1"), QStringLiteral("Mix"), {QStringLiteral("s1")});
    }
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        dataFetchSettingsHolder().set(DataFetchSettings{});
        playerSettingsHolder().set(PlayerSettings{});
        otherSettingsHolder().set(OtherSettings{});
        clock->setNow(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        // The local copy: the server's songs and albums, read once.
        setDirectMode(true);
        SongsRequest all;
        test::awaitTask(songsExt(client(), database, all));
        AlbumsRequest albums;
        albums.pageSize = 100;
        test::awaitTask(albumsExt(client(), database, albums));
        setDirectMode(false);
        server.clearRequests();
    }
    void TearDown() override
    {
        dataFetchSettingsHolder().clear();
        playerSettingsHolder().clear();
        otherSettingsHolder().clear();
        LibraryOpsFixture::TearDown();
    }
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
        return test::waitUntil([&] { return !bloc.state().anyLoading() && done(bloc.state()); });
    }

    test::ScopedFakeClock clock;
};

TEST_F(HomeDataBlocTest, EverySectionArrivesWithoutOverwritingTheOthers)
{
    HomeDataBloc bloc(registry, database);
    bloc.add(everything());
    ASSERT_TRUE(settled(bloc, [](const HomeDataState& s) {
        return !s.playlists.isEmpty() && !s.recommendSongs.isEmpty() && s.recentAddedAlbums && s.recentPlayedSongs
            && s.oftenPlayedSongs && s.randomAlbums;
    }));
    const HomeDataState& state = bloc.state();
    EXPECT_EQ(state.playlists.size(), 1);
    EXPECT_EQ(state.recommendSongs.size(), 50);
    EXPECT_EQ(state.recentAddedAlbums->size(), 10);
    EXPECT_EQ(state.randomAlbums->size(), 10);
    EXPECT_FALSE(state.recentPlayedAlbums.has_value()); // songs are suggested, not albums
    EXPECT_TRUE(dataFetchSettings().suggestionListId.startsWith(QStringLiteral("2026-12-13 ")));
    // Local mode: only the playlists were asked of the server.
    EXPECT_EQ(server.methodsCalled(), QStringList{QStringLiteral("getPlaylists")});
}

TEST_F(HomeDataBlocTest, TodaysRecommendationIsNotLoadedAgainUnlessAsked)
{
    dataFetchSettings().suggestionListId = QStringLiteral("2026-12-13 abcdefghi");
    HomeDataBloc bloc(registry, database);
    LoadHomeDataEvent check;
    check.checkAndLoadRecommend = true;
    bloc.add(check);
    test::drainEvents();
    EXPECT_TRUE(bloc.state().updateId.isEmpty());

    clock->setNow(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
    bloc.add(check);
    ASSERT_TRUE(settled(bloc, [](const HomeDataState& s) { return !s.recommendSongs.isEmpty(); }));
    EXPECT_TRUE(dataFetchSettings().suggestionListId.startsWith(QStringLiteral("2026-12-14 ")));
}

TEST_F(HomeDataBlocTest, FailingLoadersClearTheirFlagsSoLaterLoadsRun)
{
    LibraryDatabase closed;
    HomeDataBloc bloc(registry, closed);
    LoadHomeDataEvent sections;
    sections.loadRecommend = true;
    bloc.add(sections);
    ASSERT_TRUE(test::waitUntil([&] { return !bloc.state().updateId.isEmpty() && !bloc.state().anyLoading(); }));
    ASSERT_TRUE(settled(bloc, [](const HomeDataState&) { return true; }));

    // The sections are not stuck: a new load starts the loaders again.
    int loadingStates = 0;
    QObject context;
    bloc.listen(&context, [&](const HomeDataState& s) { loadingStates += s.loadingRandomAlbums ? 1 : 0; });
    LoadHomeDataEvent again;
    again.loadRecommend = true;
    bloc.add(again);
    ASSERT_TRUE(test::waitUntil([&] { return loadingStates > 0 && !bloc.state().anyLoading(); }));
}

TEST_F(HomeDataBlocTest, ARefusedDeleteKeepsTheStoredPlaylist)
{
    HomeDataBloc bloc(registry, database);
    bloc.add(everything());
    ASSERT_TRUE(settled(bloc, [](const HomeDataState& s) { return !s.playlists.isEmpty(); }));
    server.overrideMethod(QStringLiteral("deletePlaylist"), [](const test::RecordedRequest&) {
        return test::FakeReply::text(R"(<subsonic-response xmlns="http://subsonic.org/restapi" status="failed" version="1.16.1"><error code="50" message="not yours"/></subsonic-response>)",
                                     "text/xml");
    });
    ToastCenter::instance().clear();
    bloc.add(DeletePlaylistEvent{QStringLiteral("pl1")});
    ASSERT_TRUE(test::waitUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(toasts().last(), std::make_pair(ToastKind::error, QStringLiteral("Delete failed")));
    EXPECT_EQ(test::awaitTask(PlaylistQueries(database).querySongListsOfServer(serverId(), std::nullopt)).size(), 1);

    server.clearOverride(QStringLiteral("deletePlaylist"));
    ToastCenter::instance().clear();
    bloc.add(DeletePlaylistEvent{QStringLiteral("pl1")});
    ASSERT_TRUE(test::waitUntil([&] { return !toasts().isEmpty() && bloc.state().playlists.isEmpty(); }));
    EXPECT_EQ(toasts().last(), std::make_pair(ToastKind::success, QStringLiteral("Delete Success")));
    EXPECT_TRUE(test::awaitTask(PlaylistQueries(database).querySongListsOfServer(serverId(), std::nullopt)).isEmpty());
}

} // namespace
