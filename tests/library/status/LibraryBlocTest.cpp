/*
 * Follows the library status through scan and refresh events, with a fake Subsonic server that
 * reports a running scan over three songs. A scan event asks the server and sets the scan flag and
 * song count along with the fields of the server record. A refresh event rereads the record alone,
 * so nickname, kind and direct mode can change while the last scan result stays. Scan replies
 * arrive later, so the tests wait for a change in the state or for a log line before they check.
 */
#include "library/status/LibraryBloc.h"

#include "core/bloc/TextForm.h"

#include "tests/library/support/LibraryOpsFixture.h"
#include "tests/server/core/LoggedLines.h"

#include "fakes/SubsonicReplyNode.h"

using namespace vantelo;

namespace {

class LibraryBlocTest : public test::LibraryOpsFixture {
protected:
    LibraryBlocTest() : LibraryOpsFixture(library()) {}

    static test::FakeSubsonicLibrary library()
    {
        test::FakeSubsonicLibrary library = test::FakeSubsonicLibrary::generated(1, 1, 3);
        // A bloc starts with scanning false, so a true in its state shows that a reply was taken
        // over.
        library.scanning = true;
        return library;
    }
    // Asks for the scan status and waits for its state.
    LibraryState scanned(LibraryBloc& bloc)
    {
        bloc.add(ScanLibraryStatusEvent{});
        // This suits the first scan of a bloc. If the state is already an updated one, the wait
        // can end before the new reply is in, so later scans wait for the value they expect to
        // change.
        EXPECT_TRUE(test::waitUntil([&] { return bloc.state().statusUpdated; }));
        return bloc.state();
    }
};

} // namespace

TEST_F(LibraryBlocTest, StartsFromTheCurrentServerRecord)
{
    // The record is filled before the bloc is made, because the initial state is taken from it
    // without any event.
    records.config->nickname = QStringLiteral("Home");
    setDirectMode(true);
    LibraryBloc bloc(registry);
    EXPECT_EQ(printed(bloc.state()), QStringLiteral("LibraryInitial { scanning: false, totalSongCount: 0, serverType: "
                                                    "subsonic, nickname: Home, directMode: true, avatarPath: null}"));
}

TEST_F(LibraryBlocTest, WithoutAServerStartsWithTheDefaultKindAndIgnoresScans)
{
    registry.detachClientDevice();
    LibraryBloc bloc(registry);
    const LibraryState initial = bloc.state();
    // A bloc made without a server falls back to subsonic, whereas one that loses its server later
    // ends up with no kind at all once it is refreshed.
    EXPECT_EQ(initial.serverType, MusicServerType::subsonic);
    EXPECT_EQ(initial.nickname, std::nullopt);
    EXPECT_FALSE(initial.directMode);
    bloc.add(ScanLibraryStatusEvent{});
    test::drainEvents();
    EXPECT_EQ(bloc.state(), initial);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(LibraryBlocTest, ScanReadsTheServerRecordAndItsScanStatus)
{
    records.config->nickname = QStringLiteral("Home");
    setDirectMode(true);
    LibraryBloc bloc(registry);
    const LibraryState state = scanned(bloc);
    EXPECT_TRUE(state.scanning);
    EXPECT_EQ(state.totalSongCount, 3);
    EXPECT_EQ(state.serverType, MusicServerType::subsonic);
    EXPECT_EQ(state.nickname, QStringLiteral("Home"));
    EXPECT_TRUE(state.directMode);
    EXPECT_TRUE(printed(state).startsWith(QStringLiteral("LibraryStatusUpdated { scanning: true, totalSongCount: 3")));
}

TEST_F(LibraryBlocTest, RefreshAsksNoServerAndKeepsTheScanStatus)
{
    LibraryBloc bloc(registry);
    scanned(bloc);
    server.clearRequests();
    // Both record fields change after the scan, so their new values can only come from the
    // refresh, while the scan flag and the count of 3 can only be left from the scan.
    records.config->nickname = QStringLiteral("Renamed");
    setDirectMode(true);
    bloc.add(RefreshLibraryInfoEvent{});
    test::drainEvents();
    const LibraryState state = bloc.state();
    EXPECT_EQ(state.nickname, QStringLiteral("Renamed"));
    EXPECT_TRUE(state.directMode);
    EXPECT_TRUE(state.scanning);
    EXPECT_EQ(state.totalSongCount, 3);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(LibraryBlocTest, AnEarlyRefreshIsAnUpdatedStateToo)
{
    LibraryBloc bloc(registry);
    bloc.add(RefreshLibraryInfoEvent{});
    // The event loop does not run between add and this check, so the refresh has to take effect
    // before add returns.
    EXPECT_TRUE(printed(bloc.state()).startsWith(QStringLiteral("LibraryStatusUpdated { scanning: false, ")));
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(LibraryBlocTest, ARecordWithoutNicknameClearsTheOneShown)
{
    // Both events copy the nickname from the record, and a missing one must clear the old value
    // instead of leaving it in place.
    for (const bool refresh : {true, false}) {
        records.config->nickname = QStringLiteral("Home");
        LibraryBloc bloc(registry);
        ASSERT_EQ(scanned(bloc).nickname, QStringLiteral("Home"));
        records.config->nickname.reset();
        if (refresh) {
            bloc.add(RefreshLibraryInfoEvent{});
        } else {
            server.clearRequests();
            bloc.add(ScanLibraryStatusEvent{});
            // The state is already an updated one here, so the wait looks for the nickname to
            // disappear.
            ASSERT_TRUE(test::waitUntil([&] { return !bloc.state().nickname; }));
        }
        EXPECT_EQ(bloc.state().nickname, std::nullopt) << (refresh ? "refresh" : "scan");
    }
}

TEST_F(LibraryBlocTest, AFailedStatusRequestReadsAsIdleAndEmpty)
{
    test::LoggedLines log;
    LibraryBloc bloc(registry);
    // The first scan sets the flag to true and the count to 3. Without it the bloc would read idle
    // and empty from the start, and the failure would have nothing visible to reset.
    scanned(bloc);
    server.overrideMethod(QStringLiteral("getScanStatus"),
                          [](const test::RecordedRequest&) { return test::FakeReply::text("down", "text/plain", 500); });
    const int before = server.requestCount();
    bloc.add(ScanLibraryStatusEvent{});
    ASSERT_TRUE(test::waitUntil([&] { return !bloc.state().scanning; }));
    EXPECT_EQ(bloc.state().totalSongCount, 0);
    // The higher count shows that the request did go out and that the reset follows from its
    // failure.
    EXPECT_GT(server.requestCount(), before);
    EXPECT_TRUE(log.text().contains(QStringLiteral("获取扫描状态失败：")));
}

TEST_F(LibraryBlocTest, AReplyForAServerNoLongerCurrentIsDropped)
{
    test::LoggedLines log;
    LibraryBloc bloc(registry);
    const LibraryState before = bloc.state();
    // The user switches servers while the status request is on its way.
    server.overrideMethod(QStringLiteral("getScanStatus"), [&](const test::RecordedRequest&) {
        // The current server changes while the fake is answering, so the reply belongs to a server
        // that is no longer current when it arrives. Its count of 99 would show up in the state if
        // it were applied.
        records.device->currentServerId = QStringLiteral("another-server");
        test::SubsonicReplyNode status(QStringLiteral("scanStatus"));
        status.set(QStringLiteral("scanning"), true).set(QStringLiteral("count"), 99);
        return test::FakeReply::json(test::subsonicJson(server.envelope(), &status, false));
    });
    bloc.add(ScanLibraryStatusEvent{});
    // The state must not change, so it offers nothing to wait for; the log line is the sign that
    // the reply was handled.
    ASSERT_TRUE(test::waitUntil([&] { return log.text().contains(QStringLiteral("丢弃已切换服务器的扫描状态")); }));
    EXPECT_EQ(bloc.state(), before);
}

TEST_F(LibraryBlocTest, WithoutACurrentServerOnlyTheRecordFieldsClear)
{
    records.config->nickname = QStringLiteral("Home");
    setDirectMode(true);
    LibraryBloc bloc(registry);
    scanned(bloc);
    // The server goes away only after a scan has filled the state, so the refresh has both record
    // fields to clear and a scan result to keep.
    registry.detachClientDevice();
    server.clearRequests();
    bloc.add(RefreshLibraryInfoEvent{});
    // Direct mode was true before, so its fall marks the refresh as done. The result of the wait
    // is not checked here because the state is checked below.
    test::waitUntil([&] { return !bloc.state().directMode; });
    test::drainEvents();
    const LibraryState state = bloc.state();
    EXPECT_EQ(state.serverType, std::nullopt);
    EXPECT_EQ(state.nickname, std::nullopt);
    EXPECT_FALSE(state.directMode);
    EXPECT_TRUE(state.scanning) << "the last scan status stays";
    EXPECT_EQ(server.requestCount(), 0);
}
