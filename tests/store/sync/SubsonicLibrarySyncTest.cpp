#include "core/settings/DataFetchSettings.h"
#include "server/http/ServerHttpChain.h"
#include "server/registry/ServerRegistry.h"
#include "server/subsonic/SubsonicApi.h"
#include "store/db/LibraryDatabase.h"
#include "store/sync/ServerSyncRunner.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "fakes/FakeSubsonicLibraryServer.h"
#include "fakes/TestServerRecords.h"
#include "TempAppDirs.h"

#include <QDir>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// The synchronisation end to end: the Subsonic client on the wire against the
// loopback Subsonic fake (3 artists, 2 albums each, 4 songs per album).
class SubsonicLibrarySync : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::awaitTask(database.open(QDir(dirs.root()).filePath(QStringLiteral("library.db"))));
        dataFetchSettingsHolder().set(DataFetchSettings{});
        registerSubsonicApi();
        server.addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
        ServerCredentials user;
        user.username = QStringLiteral("alice");
        user.password = QStringLiteral("s3cret");
        records = test::makeTestServer(MusicServerType::subsonic, QUrl(server.hostUrl()), user);
        registry.setHttpClients(createServerHttpClients({}, {}));
        registry.attachClientDevice(records.device);
        records.config->api()->setLineChosen(true);
    }
    void TearDown() override
    {
        registry.detachClientDevice();
        dataFetchSettingsHolder().clear();
    }

    void sync(bool force = false)
    {
        test::awaitTask(runner.startServerDataSync([](BackgroundTaskEvent) {}, force, nullptr));
    }
    qint64 count(const QString& table)
    {
        return test::awaitTask(database.run([table](QSqlDatabase& db) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("select count(*) from ") + table);
            query.next();
            return query.value(0).toLongLong();
        }));
    }

    test::TempAppDirs dirs;
    LibraryDatabase database;
    test::FakeSubsonicLibraryServer server{test::FakeSubsonicLibrary::generated(3, 2, 4)};
    ServerRegistry registry;
    test::TestServerRecords records;
    ServerSyncRunner runner{registry, database};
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
    EXPECT_EQ(server.callsOf(QStringLiteral("search3")).size(), 2) << "one pair of song pages";
}

TEST_F(SubsonicLibrarySync, AServerRefusingTokensIsReadAlbumByAlbum)
{
    server.quirks().tokenAuth = test::FakeSubsonicQuirks::TokenAuth::refusedWithCode41;
    ASSERT_TRUE(test::awaitTask(records.config->api()->login()));
    sync();
    EXPECT_TRUE(records.credentials().useLegacyAuth);
    EXPECT_TRUE(server.callsOf(QStringLiteral("search3")).isEmpty());
    EXPECT_EQ(server.callsOf(QStringLiteral("getAlbum")).size(), 6);
    EXPECT_EQ(count("song"), 24);
    EXPECT_EQ(count("song where sync_id is not null"), 24);
}

// A server that stops sending in the middle of a page: the requests fail
// after the idle time-out, the run ends as failed and lets go of its run, and
// the next run copies the library.
TEST_F(SubsonicLibrarySync, AServerThatStallsMidReplyFailsTheRunAndTheNextRunStarts)
{
    test::ScopedFakeClock clock;
    test::FakeReply stalling = test::FakeReply::xml(R"(<subsonic-response xmlns="http://subsonic.org/restapi" status="ok">)"
                                        + QByteArray(2000, ' ') + "</subsonic-response>");
    stalling.pieceCount = 2;
    stalling.pieceIntervalMs = 24 * 3600 * 1000;
    server.interceptNext(QStringLiteral("/rest/search3"), stalling, 2);
    bool ended = false;
    auto syncToTheEnd = [&]() -> QCoro::Task<> {
        co_await runner.startServerDataSync([](BackgroundTaskEvent) {}, true, nullptr);
        ended = true;
    };
    QCoro::Task<> running = syncToTheEnd();
    ASSERT_TRUE(test::waitUntil([&] { return server.http().requestsTo(QStringLiteral("/rest/search3")).size() == 2; }));
    ASSERT_TRUE(runner.syncId());
    clock->advance(std::chrono::seconds(30));
    ASSERT_TRUE(test::waitUntil([&] { return ended; }));
    EXPECT_FALSE(runner.syncId());
    EXPECT_FALSE(runner.isSyncRunning(records.config->id()));
    EXPECT_EQ(count("song"), 0);

    sync(true);
    EXPECT_EQ(count("song"), 24);
}
