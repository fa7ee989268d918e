#include "core/settings/DataFetchSettings.h"
#include "server/http/ServerHttpChain.h"
#include "server/navidrome/NavidromeApi.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/LibraryDatabase.h"
#include "store/sync/ServerSyncRunner.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "fakes/FakeNavidromeServer.h"
#include "fakes/TestServerRecords.h"
#include "TempAppDirs.h"

#include <QDir>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// The synchronisation end to end: the Navidrome client on the wire against
// the loopback Navidrome fake (45 artists, 2 albums each, 50 songs per
// album: 4,500 songs, more than one pair of 2,000-song pages).
class NavidromeLibrarySync : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::awaitTask(database.open(QDir(dirs.root()).filePath(QStringLiteral("library.db"))));
        dataFetchSettingsHolder().set(DataFetchSettings{});
        registerNavidromeApi();
        server.addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
        ServerCredentials user;
        user.username = QStringLiteral("alice");
        user.password = QStringLiteral("s3cret");
        records = test::makeTestServer(MusicServerType::navidrome, QUrl(server.hostUrl()), user);
        registry.setHttpClients(createServerHttpClients({}, {}));
        registry.attachClientDevice(records.device);
        ASSERT_TRUE(test::awaitTask(records.config->api()->login()));
        server.clearRequests();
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
    QStringList songPageStarts() const
    {
        QStringList starts;
        for (const test::RecordedRequest& request : server.requestsOf("GET", QStringLiteral("/api/song")))
            starts << request.query.queryItemValue(QStringLiteral("_start"));
        // The two pages of a pair are asked at once and may arrive in either order.
        std::sort(starts.begin(), starts.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        return starts;
    }

    test::ScopedFakeClock clock;
    test::TempAppDirs dirs;
    LibraryDatabase database;
    test::FakeNavidromeServer server{test::FakeSubsonicLibrary::generated(45, 2, 50)};
    ServerRegistry registry;
    test::TestServerRecords records;
    ServerSyncRunner runner{registry, database};
};

} // namespace

TEST_F(NavidromeLibrarySync, CopiesTheLibraryInPagePairsAndLaterOnlyWhatWasAdded)
{
    sync();
    EXPECT_EQ(count("song"), 4500);
    EXPECT_EQ(count("album"), 90);
    EXPECT_EQ(count("artist"), 45);
    // The status asks for one song; then two pairs of pages.
    EXPECT_EQ(songPageStarts(), (QStringList{"0", "0", "2000", "4000", "6000"}));

    server.library().addSong(QStringLiteral("late"), QStringLiteral("Late song"), QStringLiteral("al1"));
    server.clearRequests();
    sync();
    EXPECT_EQ(count("song"), 4501);
    EXPECT_EQ(count("song where item_id = 'late'"), 1);
    EXPECT_EQ(songPageStarts(), (QStringList{"0", "4000", "6000"})) << "only the pair holding the new song";
}

TEST_F(NavidromeLibrarySync, ATokenRunningOutMidRunIsRenewedOnce)
{
    bool expired = false;
    QObject::connect(&server.http(), &test::FakeHttpServer::requestReceived, &server,
                     [&](const test::RecordedRequest& request) {
                         if (!expired && request.path == QStringLiteral("/api/song")
                             && request.query.queryItemValue(QStringLiteral("_start")) == QStringLiteral("4000")) {
                             expired = true;
                             server.expireTokens();
                         }
                     });
    sync();
    EXPECT_TRUE(expired);
    EXPECT_EQ(server.loginCount(), 2) << "the first login and one renewal";
    EXPECT_EQ(count("song"), 4500);
    EXPECT_EQ(count("album"), 90);
    EXPECT_EQ(count("artist"), 45);
}

TEST_F(NavidromeLibrarySync, AlbumsAndArtistsGoneFromTheServerAreSwept)
{
    sync();
    ASSERT_EQ(count("album"), 90);
    auto& library = server.library();
    library.albums.removeIf([](const test::FakeSubsonicAlbum& album) { return album.artistId == QStringLiteral("ar45"); });
    library.artists.removeIf([](const test::FakeSubsonicArtist& artist) { return artist.id == QStringLiteral("ar45"); });
    library.addSong(QStringLiteral("late"), QStringLiteral("Late song"), QStringLiteral("al1"));
    sync();
    EXPECT_EQ(count("album"), 88);
    EXPECT_EQ(count("artist"), 44);
    EXPECT_EQ(count("album where item_id = 'al89'"), 0);
    EXPECT_EQ(count("song"), 4501);
}
