/*
 * Checks that a deletion accepted by an Emby or Jellyfin server removes the song from the server,
 * the library and the playlists and announces it on the event bus. The one test runs once per
 * server kind. SetUp starts the matching fake, opens a database in a temporary folder, attaches
 * the server to the registry and logs in. The test then stores a song that the fake also knows,
 * deletes it, and checks both sides.
 */
#include "library/songs/DeleteSongFiles.h"

#include "core/bus/AppEventBus.h"
#include "core/settings/TransformSettings.h"
#include "core/text/ToastCenter.h"
#include "model/events/AppEvents.h"
#include "server/clients/MusicServerApi.h"
#include "server/http/ServerHttpChain.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerKinds.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/PlaylistQueries.h"
#include "store/db/SongQueries.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "fakes/FakeMediaBrowserServer.h"
#include "fakes/TestServerRecords.h"
#include "TempAppDirs.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Emby and Jellyfin delete items for good: when the server accepts, the
// song leaves the library with its local state and playlist entries.
class DeleteSongsOnServer : public ::testing::TestWithParam<MusicServerType> {
protected:
    void SetUp() override
    {
        ToastCenter::instance().clear();
        test::FakeSubsonicLibrary library = test::FakeSubsonicLibrary::generated(1, 1, 3);
        // The first branch is converted to the base pointer explicitly, because pointers to the
        // two fakes have no common type for the conditional to settle on.
        server = GetParam() == MusicServerType::emby
                     ? std::unique_ptr<test::FakeMediaBrowserServer>(std::make_unique<test::FakeEmbyServer>(library))
                     : std::make_unique<test::FakeJellyfinServer>(library);
        test::awaitTask(database.open(QDir(dirs.root()).filePath(QStringLiteral("library.db"))));
        installServerApis(registry.apiFactories());
        const ServerCredentials user = test::aliceCredentials();
        // The user has to be known to the fake before the login at the end of SetUp.
        server->addUser(user.username, user.password);
        records = test::makeTestServer(GetParam(), QUrl(server->hostUrl()), user);
        test::attachTestServer(registry, records);
        ASSERT_TRUE(test::awaitTask(records.config->api()->login()));
    }
    void TearDown() override
    {
        // Detached while the record, the database and the fake server are still alive.
        registry.detachClientDevice();
        ToastCenter::instance().clear();
    }

    AppEventBus bus;
    // Declared before the database, so the temporary folder outlives the database file opened
    // inside it.
    test::TempAppDirs dirs;
    test::ScopedFakeClock clock;
    std::unique_ptr<test::FakeMediaBrowserServer> server;
    LibraryDatabase database;
    ServerRegistry registry;
    test::TestServerRecords records;
};

INSTANTIATE_TEST_SUITE_P(Kinds, DeleteSongsOnServer, ::testing::Values(MusicServerType::emby, MusicServerType::jellyfin),
                         [](const ::testing::TestParamInfo<MusicServerType>& info) {
                             // Names each run after its server type, so a failure tells which kind
                             // it belongs to.
                             return serverTypeName(info.param).toStdString();
                         });

} // namespace

TEST_P(DeleteSongsOnServer, AnAcceptedDeletionRemovesTheSongEverywhere)
{
    Song song;
    song.serverType = serverTypeName(GetParam());
    song.serverId = records.config->id();
    song.sectionId = QStringLiteral("default");
    // The server knows the item under its own form of the id. The row must carry that one, or the
    // deletion request would not name an item the server has.
    song.id = server->wireId(QStringLiteral("s1"));
    song.title = QStringLiteral("Blue");
    song.type = QStringLiteral("music");
    SongEntity entity = buildSongModel(song);
    entity.localSong = LocalSong();
    // The local state is tied to the song by the shared row id; the check on local songs below
    // looks it up by that id.
    entity.localSong->rowId = entity.rowId;
    SongQueries songs(database);
    test::awaitTask(songs.saveSongsWithLocalState({entity}));
    test::awaitTask(PlaylistQueries(database).saveSongListRelations(
        {SongListRelation{QStringLiteral("pl"), QStringLiteral("Mix"), RowKey(entity.rowId), entity.title, 0, QStringLiteral("1")}}));
    // Copies of what the event carried, to be compared after the deletion.
    QList<RowKey> deletedKeys;
    QStringList deletedItemIds;
    QObject context;
    bus.eventsOfType<SongsDeletedEvent>().listen(&context, [&](const SongsDeletedEvent& event) {
        deletedKeys = event.rowKeys;
        deletedItemIds = event.itemIds;
    });

    const SongFileFolders folders{QDir(dirs.root()).filePath(QStringLiteral("music")),
                                  QDir(dirs.root()).filePath(QStringLiteral("cache"))};
    // No player is passed, so the deletion has to work without one.
    const Outcome outcome = test::awaitTask(deleteSongFiles(registry, database, {entity}, true, folders, bus, nullptr));
    // The event may still be pending when the task ends, so it is delivered before the copies are
    // checked.
    test::drainEvents();

    // The fake's library is asked with the plain id, not with the wire id that the request used.
    EXPECT_EQ(server->library().song(QStringLiteral("s1")), nullptr) << "the server deleted the item";
    EXPECT_FALSE(test::awaitTask(songs.querySongByServerItemId(records.config->id(), song.id)).has_value());
    // The local state is looked up separately, since it could be left behind after the song row is
    // gone.
    EXPECT_TRUE(test::awaitTask(songs.queryLocalSongsByIds({entity.rowId})).isEmpty());
    EXPECT_TRUE(
        test::awaitTask(PlaylistQueries(database).querySongListRelationRange(QStringLiteral("pl"), 0, 100)).isEmpty());
    // The event names the song twice: by its row key in the library and by its item id on the
    // server.
    EXPECT_EQ(deletedKeys, QList<RowKey>{RowKey(entity.rowId)});
    EXPECT_EQ(deletedItemIds, QStringList{song.id});
    EXPECT_EQ(outcome, Outcome::success(QStringLiteral("Delete Success")));
}
