#pragma once

#include "core/settings/DataFetchSettings.h"
#include "server/emby_jellyfin/MediaBrowserApi.h"
#include "server/audio_station/AudioStationApi.h"
#include "server/http/ServerHttpChain.h"
#include "server/navidrome/NavidromeApi.h"
#include "server/registry/ServerKinds.h"
#include "server/registry/ServerRegistry.h"
#include "server/subsonic/SubsonicApi.h"
#include "store/db/LibraryDatabase.h"
#include "store/sync/ServerSyncRunner.h"

#include "EventLoop.h"
#include "fakes/FakeSubsonicLibrary.h"
#include "fakes/TestServerRecords.h"
#include "TempAppDirs.h"

#include <QDir>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace vantelo::test {

// The synchronisation end to end: a library database, a registry whose
// current server is a record of `kind` on the loopback fake `Server` (the
// user alice), and a runner writing to that database. The client talks to the
// fake over HTTP on 127.0.0.1.
template<typename Server>
class WireSyncFixture : public ::testing::Test {
protected:
    WireSyncFixture(MusicServerType kind, FakeSubsonicLibrary library) : server(std::move(library)), m_kind(kind) {}

    void SetUp() override
    {
        awaitTask(database.open(QDir(dirs.root()).filePath(QStringLiteral("library.db"))));
        dataFetch.set(DataFetchSettings{});
        installServerApis(registry.apiFactories());
        const ServerCredentials user = aliceCredentials();
        server.addUser(user.username, user.password);
        records = makeTestServer(m_kind, QUrl(server.hostUrl()), user);
        attachTestServer(registry, records, plexAccountService);
    }
    void TearDown() override
    {
        registry.detachClientDevice();
    }

    void sync(bool force = false)
    {
        awaitTask(runner.startServerDataSync([](BackgroundTaskEvent) {}, force, nullptr));
    }
    qint64 count(const QString& table)
    {
        return awaitTask(database.run([table](QSqlDatabase& db) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("select count(*) from ") + table);
            query.next();
            return query.value(0).toLongLong();
        }));
    }

    // After a first run of the 45-artist library (2 albums each), the last
    // artist and its albums leave the server and a song arrives: the second
    // run drops their rows and keeps the rest.
    void checkGoneArtistIsSwept()
    {
        sync();
        ASSERT_EQ(count("album"), 90);
        auto& library = server.library();
        library.albums.removeIf([](const FakeSubsonicAlbum& album) { return album.artistId == QStringLiteral("ar45"); });
        library.artists.removeIf([](const FakeSubsonicArtist& artist) { return artist.id == QStringLiteral("ar45"); });
        library.addSong(QStringLiteral("late"), QStringLiteral("Late song"), QStringLiteral("al1"));
        sync();
        EXPECT_EQ(count("album"), 88);
        EXPECT_EQ(count("artist"), 44);
        EXPECT_EQ(count("album where item_id = 'al89'"), 0);
        EXPECT_EQ(count("song"), 4501);
    }

    TempAppDirs dirs;
    LibraryDatabase database;
    Server server;
    ServerRegistry registry;
    // Where the Plex clients sign in (a fixture of Plex points it at its fake).
    QUrl plexAccountService{QString::fromLatin1(kPublicPlexAccountService)};
    TestServerRecords records;
    SectionHolder<DataFetchSettings> dataFetch;
    ServerSyncRunner runner{registry, database, dataFetch};

private:
    MusicServerType m_kind;
};

} // namespace vantelo::test
