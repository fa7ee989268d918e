#pragma once

#include "core/bus/AppEventBus.h"
#include "core/platform/Connectivity.h"
#include "core/settings/SettingsSections.h"
#include "core/text/ToastCenter.h"
#include "model/outcome/Outcome.h"
#include "server/http/ServerHttpChain.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "server/subsonic/SubsonicApi.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/SongQueries.h"

#include "EventLoop.h"
#include "fakes/FakeSubsonicLibraryServer.h"
#include "fakes/TestServerRecords.h"
#include "TempAppDirs.h"

#include <QDir>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace vantelo::test {

// The library operations end to end: a library database file and a registry
// whose current server is a Subsonic record (user alice) on the loopback
// fake, with its line chosen. Each test fills the fake's library and the
// database as it needs.
class LibraryOpsFixture : public ::testing::Test {
protected:
    explicit LibraryOpsFixture(FakeSubsonicLibrary library = {}) : server(std::move(library)) {}

    // The server's library of one song: "s1" "Song" on album "al1" "First" by "ar1" "Band".
    static FakeSubsonicLibrary oneSongLibrary()
    {
        FakeSubsonicLibrary library;
        library.addArtist(QStringLiteral("ar1"), QStringLiteral("Band"));
        library.addAlbum(QStringLiteral("al1"), QStringLiteral("First"), QStringLiteral("ar1"));
        library.addSong(QStringLiteral("s1"), QStringLiteral("Song"), QStringLiteral("al1"));
        return library;
    }

    void SetUp() override
    {
        ToastCenter::instance().clear();
        awaitTask(database.open(QDir(dirs.root()).filePath(QStringLiteral("library.db"))));
        installSubsonicApi(registry.apiFactories());
        server.addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
        ServerCredentials user;
        user.username = QStringLiteral("alice");
        user.password = QStringLiteral("s3cret");
        records = makeTestServer(MusicServerType::subsonic, QUrl(server.hostUrl()), user);
        registry.setHttpClients(createServerHttpClients({}, {}));
        registry.attachClientDevice(records.device);
        client().setLineChosen(true);
    }
    void TearDown() override
    {
        registry.detachClientDevice();
        // A reply still being read on a worker thread resumes its request's
        // coroutine, which then writes to this test's database: let it do so
        // now, while the database lives, not inside the next test.
        QThreadPool::globalInstance()->waitForDone();
        drainEvents();
        ToastCenter::instance().clear();
    }

    MusicServerApi& client() { return *records.config->api(); }
    QString serverId() const { return records.config->id(); }
    void setDirectMode(bool direct) { records.config->directMode = direct; }

    // A stored song of the test server (kind subsonic, section "default").
    SongEntity storedSong(const QString& itemId, const QString& title) const
    {
        Song song;
        song.serverType = QStringLiteral("subsonic");
        song.serverId = serverId();
        song.sectionId = QStringLiteral("default");
        song.id = itemId;
        song.title = title;
        song.album = QStringLiteral("Album");
        song.albumId = QStringLiteral("al-1");
        song.artists = {QStringLiteral("Artist")};
        song.artistIds = {QStringLiteral("ar-1")};
        song.type = QStringLiteral("music");
        song.duration = 200;
        SongEntity entity = buildSongModel(song);
        entity.localSong = LocalSong();
        entity.localSong->rowId = entity.rowId;
        return entity;
    }
    void store(const QList<SongEntity>& songs) { awaitTask(SongQueries(database).saveSongsWithLocalState(songs)); }

    static QStringList idsOf(const QList<SongEntity>& songs)
    {
        QStringList ids;
        for (const SongEntity& song : songs)
            ids << song.id;
        return ids;
    }
    // The toasts an operation's outcome asks for, in the form toasts() gives.
    static QList<std::pair<ToastKind, QString>> toastsOf(const Outcome& outcome)
    {
        QList<std::pair<ToastKind, QString>> asked;
        for (const Outcome::Notice& notice : outcome.notices()) {
            const ToastKind kind = notice.kind == Outcome::Kind::success ? ToastKind::success
                                   : notice.kind == Outcome::Kind::warning ? ToastKind::warning
                                   : notice.kind == Outcome::Kind::error   ? ToastKind::error
                                                                           : ToastKind::info;
            asked.append({kind, notice.message.value_or(QString())});
        }
        return asked;
    }
    QList<std::pair<ToastKind, QString>> toasts() const
    {
        QList<std::pair<ToastKind, QString>> shown;
        const ToastCenter& center = ToastCenter::instance();
        for (int row = 0; row < center.count(); ++row)
            shown.append({center.kindAt(row), center.messageAt(row)});
        return shown;
    }

    // The bus the operations under test publish on and the pages listen on;
    // first in, last out: everything below may hold subscriptions on it.
    AppEventBus bus;
    // The network kind the player and the pages under test see.
    ConnectivityState connectivity{bus};
    TempAppDirs dirs;
    // This test's settings sections, empty until a test fills them.
    SettingsSections sections;
    LibraryDatabase database;
    FakeSubsonicLibraryServer server;
    ServerRegistry registry;
    TestServerRecords records;
};

} // namespace vantelo::test
