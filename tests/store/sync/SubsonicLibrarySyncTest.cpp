/*
 * Runs the Subsonic library sync against a loopback fake whose quirks imitate servers that differ
 * in login and search. The fixture leaves the login to the tests that change quirks, since these
 * must be set before the client first meets the server. The tests show which way the songs were
 * read by counting search3 and getAlbum requests, and check that the rows come out the same either
 * way. The last one drives a run into a time-out and starts another after it.
 */
#include "FakeClock.h"
#include "fakes/FakeSubsonicLibraryServer.h"
#include "tests/store/sync/WireSyncFixture.h"

using namespace vantelo;

namespace {

// The Subsonic client against the loopback Subsonic fake (3 artists, 2 albums
// each, 4 songs per album).
class SubsonicLibrarySync : public test::WireSyncFixture<test::FakeSubsonicLibraryServer> {
protected:
    // 3 artists with 2 albums of 4 songs give the 6 albums and 24 songs expected below.
    SubsonicLibrarySync()
        : WireSyncFixture(MusicServerType::subsonic, test::FakeSubsonicLibrary::generated(3, 2, 4))
    {
    }
};

} // namespace

TEST_F(SubsonicLibrarySync, CopiesTheLibraryAndLaterOnlyWhatWasAdded)
{
    sync();
    EXPECT_EQ(count("song"), 24);
    EXPECT_EQ(count("album"), 6);
    EXPECT_EQ(count("artist"), 3);
    EXPECT_EQ(count("folder where parent_id is null"), 1);

    server.library().addSong(QStringLiteral("s100"), QStringLiteral("New song"), QStringLiteral("al1"));
    server.clearRequests();
    sync();
    EXPECT_EQ(count("song"), 25);
    // All 25 songs fit in the first pair, and its two pages are the only search3 requests of this
    // run.
    EXPECT_EQ(server.callsOf(QStringLiteral("search3")).size(), 2) << "one pair of song pages";
}

// The server refuses token login, so the client falls back to legacy authentication. It also
// rejects an empty search and takes a quoted one literally, which leaves no search that lists
// every song, so the run goes through the albums.
TEST_F(SubsonicLibrarySync, AServerRefusingTokensWithoutTheListingIsReadAlbumByAlbum)
{
    server.quirks().tokenAuth = test::FakeSubsonicQuirks::TokenAuth::refusedWithCode41;
    server.quirks().rejectsEmptySearchQuery = true;
    server.quirks().quotesQueryIsLiteral = true;
    ASSERT_TRUE(test::awaitTask(records.config->api()->login()));
    sync();
    EXPECT_TRUE(records.credentials().useLegacyAuth);
    for (const test::RecordedRequest& request : server.callsOf(QStringLiteral("search3")))
        EXPECT_EQ(request.params().queryItemValue(QStringLiteral("songCount")), QStringLiteral("1")) << "only the probe";
    // One request for each of the 3 x 2 albums.
    EXPECT_EQ(server.callsOf(QStringLiteral("getAlbum")).size(), 6);
    EXPECT_EQ(count("song"), 24);
    // Rows read album by album must carry a sync id just like listed ones.
    EXPECT_EQ(count("song where sync_id is not null"), 24);
}

// Probes of the whole-library listing among the search requests received.
int listingProbes(const test::FakeSubsonicLibraryServer& server)
{
    // A probe is known by asking for a single song; each comparison adds 1 or 0.
    int probes = 0;
    for (const test::RecordedRequest& request : server.callsOf(QStringLiteral("search3")))
        probes += request.params().queryItemValue(QStringLiteral("songCount")) == QStringLiteral("1");
    return probes;
}

// Legacy login alone must not lead to the album-by-album way: one probe finds that the listing
// works, and no getAlbum follows.
TEST_F(SubsonicLibrarySync, APasswordOnlyServerWithTheListingIsListedDirectly)
{
    server.quirks() = test::FakeSubsonicQuirks::passwordOnlyServer();
    ASSERT_TRUE(test::awaitTask(records.config->api()->login()));
    sync();
    EXPECT_TRUE(records.credentials().useLegacyAuth);
    EXPECT_EQ(listingProbes(server), 1);
    EXPECT_TRUE(server.callsOf(QStringLiteral("getAlbum")).isEmpty());
    EXPECT_EQ(count("song"), 24);
    EXPECT_EQ(count("album"), 6);

    server.library().songs.removeIf([](const test::FakeSubsonicSong& song) { return song.id == QStringLiteral("s1"); });
    server.clearRequests();
    // The second run has to take away the row of s1, 24 - 1 = 23, and use the listing without
    // probing again.
    sync(true);
    EXPECT_EQ(listingProbes(server), 0) << "the answer is remembered";
    EXPECT_EQ(count("song"), 23);
}

// A server that stops sending in the middle of a page: the requests fail
// after the idle time-out, the run ends as failed and lets go of its run, and
// the next run copies the library.
TEST_F(SubsonicLibrarySync, AServerThatStallsMidReplyFailsTheRunAndTheNextRunStarts)
{
    // Installed before the run starts, so that the time-out is measured on this clock and needs no
    // real waiting.
    test::ScopedFakeClock clock;
    // The padding gives the reply a body to split: the first piece is sent and the second is due
    // 24 hours later. Moving the clock by 30 seconds never reaches it, so only the time-out can
    // end the requests.
    test::FakeReply stalling = test::FakeReply::xml(R"(<subsonic-response xmlns="http://subsonic.org/restapi" status="ok">)"
                                        + QByteArray(2000, ' ') + "</subsonic-response>");
    stalling.pieceCount = 2;
    stalling.pieceIntervalMs = 24 * 3600 * 1000;
    // Two replies are replaced, one for each page of the pair in flight.
    server.interceptNext(QStringLiteral("/rest/search3"), stalling, 2);
    bool ended = false;
    // Started without waiting for it, so that the test can move the clock during the run. The
    // coroutine uses the captures of this lambda, which therefore has to outlive it.
    auto syncToTheEnd = [&]() -> QCoro::Task<> {
        co_await runner.startServerDataSync([](BackgroundTaskEvent) {}, true, nullptr);
        ended = true;
    };
    QCoro::Task<> running = syncToTheEnd();
    // Both requests must have arrived before the clock moves, or the 30 seconds would pass before
    // their idle time began.
    ASSERT_TRUE(test::waitUntil([&] { return server.http().requestsTo(QStringLiteral("/rest/search3")).size() == 2; }));
    ASSERT_TRUE(runner.syncId());
    clock->advance(std::chrono::seconds(30));
    ASSERT_TRUE(test::waitUntil([&] { return ended; }));
    EXPECT_FALSE(runner.syncId());
    EXPECT_FALSE(runner.isSyncRunning(records.config->id()));
    EXPECT_EQ(count("song"), 0);

    // The two stalled replies are used up, so this run gets normal answers and copies all 24
    // songs.
    sync(true);
    EXPECT_EQ(count("song"), 24);
}
