#include "library/status/LibraryBloc.h"

#include "core/bloc/TextForm.h"

#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/server/core/LoggedLines.h"

using namespace vantelo;

namespace {

class LibraryBlocTest : public test::LibraryOpsFixture {
protected:
    LibraryBlocTest() : LibraryOpsFixture(library()) {}

    static test::FakeSubsonicLibrary library()
    {
        test::FakeSubsonicLibrary library = test::FakeSubsonicLibrary::generated(1, 1, 3);
        library.scanning = true;
        return library;
    }
    // Refreshes and waits for the scan status.
    LibraryState refreshed(LibraryBloc& bloc)
    {
        bloc.add(RefreshLibraryInfoEvent{});
        EXPECT_TRUE(test::waitUntil([&] { return bloc.state().statusUpdated; }));
        return bloc.state();
    }
};

} // namespace

TEST_F(LibraryBlocTest, RefreshReadsTheServerRecordAndItsScanStatus)
{
    records.config->nickname = QStringLiteral("Home");
    setDirectMode(true);
    LibraryBloc bloc(registry);
    const LibraryState state = refreshed(bloc);
    EXPECT_TRUE(state.scanning);
    EXPECT_EQ(state.totalSongCount, 3);
    EXPECT_EQ(state.serverType, MusicServerType::subsonic);
    EXPECT_EQ(state.nickname, QStringLiteral("Home"));
    EXPECT_TRUE(state.directMode);
    EXPECT_TRUE(printed(state).startsWith(QStringLiteral("LibraryStatusUpdated { scanning: true, totalSongCount: 3")));
}

TEST_F(LibraryBlocTest, AFailedStatusRequestReadsAsIdleAndEmpty)
{
    test::LoggedLines log;
    LibraryBloc bloc(registry);
    refreshed(bloc);
    server.overrideMethod(QStringLiteral("getScanStatus"),
                          [](const test::RecordedRequest&) { return test::FakeReply::text("down", "text/plain", 500); });
    const int before = server.requestCount();
    bloc.add(ScanLibraryStatusEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return !bloc.state().scanning; }));
    EXPECT_EQ(bloc.state().totalSongCount, 0);
    EXPECT_GT(server.requestCount(), before);
    EXPECT_TRUE(log.text().contains(QStringLiteral("获取扫描状态失败：")));
}

TEST_F(LibraryBlocTest, WithoutACurrentServerOnlyTheRecordFieldsClear)
{
    records.config->nickname = QStringLiteral("Home");
    setDirectMode(true);
    LibraryBloc bloc(registry);
    refreshed(bloc);
    registry.detachClientDevice();
    server.clearRequests();
    bloc.add(RefreshLibraryInfoEvent{});
    test::waitUntil([&] { return !bloc.state().directMode; });
    test::drainEvents();
    const LibraryState state = bloc.state();
    EXPECT_EQ(state.serverType, std::nullopt);
    EXPECT_EQ(state.nickname, std::nullopt);
    EXPECT_FALSE(state.directMode);
    EXPECT_TRUE(state.scanning) << "the last scan status stays";
    EXPECT_EQ(server.requestCount(), 0);
}
