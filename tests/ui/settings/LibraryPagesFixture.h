/*
 * Sets the library pages' services over what the base fixture provides and records what they ask
 * of the application. SetUp builds the services and hands the screen a pointer to them; TearDown
 * leaves the pages and takes that pointer back before the base goes down. In between, a test calls
 * configure with its servers, opens a page through the router, and reaches rows and models through
 * the page on top. seed and rowsOf work as a pair: the first writes a server's rows, the second
 * counts them in a fixed order.
 */
#pragma once

#include "SavedLibraryFixture.h"

#include "model/records/Album.h"
#include "model/records/Artist.h"
#include "server/registry/ServerKinds.h"
#include "server/clients/MusicServerApi.h"
#include "server/http/ServerHttpChain.h"
#include "server/settings/ServerSecrets.h"
#include "store/db/AlbumQueries.h"
#include "store/db/ArtistQueries.h"
#include "store/db/FolderQueries.h"
#include "store/db/PlaylistEntity.h"
#include "store/db/PlaylistQueries.h"
#include "store/db/SongQueries.h"
#include "store/db/SqlStatement.h"
#include "store/download/DownloadTaskTable.h"
#include "ui/settings/LibraryPageServices.h"

#include "fakes/TestServerRecords.h"

#include <QSqlQuery>
#include <variant>

namespace vantelo::test {

// The library pages over a real settings file, an in-memory keyring and the
// library database, with the servers given by the test (loopback fakes) and
// every action the pages send to the rest of the application recorded by
// name in `sent`.
class LibraryPagesFixture : public SavedLibraryFixture {
protected:
    void SetUp() override
    {
        // The base has to be up first, because the lines below use its registry and database and
        // dereference `secrets`.
        SavedLibraryFixture::SetUp();
        installServerApis(registry.apiFactories());
        // The callbacks are matched by position, so their order must follow what
        // LibraryPageActions expects. They capture `this` and write to the recording members, so
        // they may run only while the fixture lives.
        LibraryPageActions actions{
            [this]() -> QCoro::Task<> {
                sent << QStringLiteral("stopAndClearPlayback");
                co_return;
            },
            [this](BackgroundTaskEvent event) {
                // Only the text before the first space is kept, so an event is recorded by the
                // first word of its toString(), as in "StartServerDataSyncEvent". A text without a
                // space is kept whole.
                std::visit([this](const auto& e) { sent << e.toString().section(u' ', 0, 0); }, event);
                // A start event without a server leaves an empty id instead of the id of an
                // earlier event.
                if (const auto* start = std::get_if<StartServerDataSyncEvent>(&event))
                    syncedServer = start->server ? start->server->id() : QString();
                if (const auto* cancel = std::get_if<CancelServerDataSyncEvent>(&event))
                    canceledServer = cancel->serverId.value_or(QString());
            },
            [this] { sent << QStringLiteral("RefreshLibraryInfoEvent"); },
            [this](RestartAppEvent event) {
                sent << QStringLiteral("RestartAppEvent");
                restartedFrom = event.oldServerId.value_or(QString());
            },
            [this](HomeDataEvent event) {
                // Whatever is not a clear event is recorded as a load.
                sent << (std::holds_alternative<ClearHomeDataEvent>(event) ? QStringLiteral("ClearHomeDataEvent")
                                                                           : QStringLiteral("LoadHomeDataEvent"));
            },
            [this](bool adding) { sent << (adding ? QStringLiteral("addLibrary") : QStringLiteral("connectFlow")); }};
        // The optional delays construction until the base fixture is set up, which a plain member
        // could not do.
        library.emplace(registry, serverSettings, *secrets, database, appBus, std::move(actions));
        // The screen gets the address of the object inside the optional, so `library` must not be
        // emplaced again or reset while this pointer is set.
        screen.services().setLibraryServices(&*library);
    }
    void TearDown() override
    {
        // Leaving the library pages and draining the queue comes first, so work the pages still
        // have queued runs while the services are in place.
        screen.router().go(QStringLiteral("/"));
        drainEvents();
        // The pointer is cleared before the base is torn down and before `library` is destroyed
        // with the fixture.
        screen.services().setLibraryServices(nullptr);
        registry.detachClientDevice();
        SavedLibraryFixture::TearDown();
    }

    // Makes `servers` the configured ones (the first in use unless told
    // otherwise), each with its line chosen, stored in the settings file and
    // the keyring as start-up leaves them.
    void configure(QList<ServerConfigPtr> servers, std::optional<QString> current = std::nullopt)
    {
        // `servers` must not be empty, and its first entry needs at least one host, since both are
        // read with first().
        ServerConfigPtr first = servers.first();
        // nullopt means the first server, so this parameter cannot ask for "none in use"; a test
        // that wants that resets currentServerId on the device afterwards.
        ClientDevicePtr device =
            newClientDevice(testDeviceIdentity(), servers, current ? current : std::optional<QString>(first->id()));
        ServerHttpClients clients = createServerHttpClients({}, {});
        // Plex records sign in at the loopback too, never outside.
        clients.plexAccountService = QUrl(servers.first()->hosts.first().url);
        registry.setHttpClients(std::move(clients));
        registry.attachClientDevice(device);
        for (const ServerConfigPtr& server : servers)
            server->api()->setLineChosen(true);
        keepSaved(device);
        // A failed ASSERT returns from this helper only, and the calling test carries on.
        ASSERT_TRUE(saveMusicServerConfig(serverSettings, *secrets, nullptr));
        drainEvents();
    }
    static ServerConfigPtr server(MusicServerType kind, const QUrl& url, ServerCredentials user)
    {
        return makeTestServer(kind, url, std::move(user)).config;
    }

    void open(const QString& location, const char* page)
    {
        // Pushing the route does not promise that the page is there yet, so the wait below looks
        // for it on top.
        ASSERT_TRUE(screen.router().push(location)) << location.toStdString();
        ASSERT_TRUE(waitUntil([&] { return onTop(page) != nullptr; })) << page;
    }
    // The item named `name` on the page on top (pages that left may linger a moment).
    QQuickItem* onTop(const char* name) const
    {
        // Searching from the router's current item, not from the whole screen, keeps rows of a
        // page that is leaving out of the result. A missing view or current item gives null.
        QQuickItem* view = screen.item(QStringLiteral("routerView"));
        auto* top = view ? view->property("currentItem").value<QQuickItem*>() : nullptr;
        if (!top)
            return nullptr;
        if (top->objectName() == QLatin1String(name))
            return top;
        return top->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    bool rowShown(const char* name) const
    {
        // isVisible() also takes hidden parents into account. False therefore means either hidden
        // or not on the page at all.
        QQuickItem* row = onTop(name);
        return row && row->isVisible();
    }
    bool pressRow(const char* name)
    {
        QQuickItem* row = onTop(name);
        if (!row)
            return false;
        // The signal is raised directly, without a pointer event, so a hidden row can be pressed
        // too. The result true says that the item was found.
        QMetaObject::invokeMethod(row, "clicked");
        drainEvents();
        return true;
    }
    template<typename Model>
    Model* model(const char* page) const
    {
        // The model is a child object of the page and goes with it, so fetch it again after moving
        // to another page.
        QQuickItem* item = onTop(page);
        return item ? item->findChild<Model*>() : nullptr;
    }
    QString secretOf(const QString& serverId)
    {
        // A missing secret reads as an empty string, which is what the deletion test waits for.
        return awaitTask(secrets->read(serverSecretKey(serverId))).value_or(QString());
    }
    QString settingsText() const
    {
        // The file is read anew on each call, so the text shows only what has been written to disk
        // by then.
        QFile file(settingsFile);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    // One row in each of the seven tables a library keeps for `serverId`.
    void seed(const QString& serverId)
    {
        // The server id is part of the song's id, so seeding several servers gives each its own
        // song. The song's row id is used again for the relation and the download task.
        SongEntity track = song(QStringLiteral("s-") + serverId, QStringLiteral("Song"), serverId);
        awaitTask(SongQueries(database).saveSongsWithLocalState({track}));
        Album album;
        album.serverType = QStringLiteral("subsonic");
        album.serverId = serverId;
        album.sectionId = QStringLiteral("default");
        album.id = QStringLiteral("al-1");
        album.title = QStringLiteral("Album");
        const QList<AlbumEntity> albums{buildAlbumEntity(album)};
        awaitTask(AlbumQueries(database).saveAlbums(albums));
        Artist artist;
        artist.serverType = QStringLiteral("subsonic");
        artist.serverId = serverId;
        artist.sectionId = QStringLiteral("default");
        artist.itemId = QStringLiteral("ar-1");
        artist.name = QStringLiteral("Artist");
        const QList<ArtistEntity> artists{buildArtistEntity(artist)};
        awaitTask(ArtistQueries(database).saveArtists(artists));
        Playlist list;
        list.type = QStringLiteral("subsonic");
        list.serverId = serverId;
        list.sectionId = QStringLiteral("default");
        list.itemId = QStringLiteral("pl-1");
        list.name = QStringLiteral("Mix");
        const PlaylistEntity playlist = buildPlaylistEntity(list);
        awaitTask(PlaylistQueries(database).saveSongList(playlist));
        // The relation joins the playlist and the song saved above by their row ids.
        const QList<SongListRelation> relations{
            SongListRelation{playlist.rowId, QStringLiteral("Mix"), RowKey(track.rowId), QStringLiteral("Song"), 0,
                             QStringLiteral("e1")}};
        awaitTask(PlaylistQueries(database).saveSongListRelations(relations));
        DownloadTask task;
        // The task shares the song's row id; rowsOf has no other way from a task to its server.
        task.id = track.rowId;
        task.title = QStringLiteral("Song");
        task.createTime = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        const QList<DownloadTask> tasks{task};
        awaitTask(DownloadTaskTable(database).addDownloadTasks(tasks));
        FolderRecord folder;
        // For a server id of "x" this gives "x_default_/Music".
        folder.id = serverId + QStringLiteral("_default_/Music");
        folder.serverId = serverId;
        folder.serverType = QStringLiteral("subsonic");
        folder.sectionId = QStringLiteral("default");
        folder.folderName = QStringLiteral("Music");
        folder.folderPath = QStringLiteral("/Music");
        awaitTask(FolderQueries(database).saveFolder(folder));
    }
    // The rows of `serverId` in artist, album, relation, playlist, download task, folder, song.
    QList<int> rowsOf(const QString& serverId)
    {
        return awaitTask(database.run([serverId](QSqlDatabase& db) {
            // Relations are counted through song_list and tasks through song, so those two counts
            // see rows only while the playlist or song they belong to exists. The order here is
            // the order of the result, and the tests' expected lists depend on it.
            const char* counts[] = {
                "SELECT count(*) FROM artist WHERE server_id = ?",
                "SELECT count(*) FROM album WHERE server_id = ?",
                "SELECT count(*) FROM song_list_relation WHERE song_list_id IN (SELECT _id FROM song_list WHERE server_id = ?)",
                "SELECT count(*) FROM song_list WHERE server_id = ?",
                "SELECT count(*) FROM download_task WHERE _id IN (SELECT _id FROM song WHERE server_id = ?)",
                "SELECT count(*) FROM folder WHERE server_id = ?",
                "SELECT count(*) FROM song WHERE server_id = ?",
            };
            QList<int> rows;
            for (const char* sql : counts) {
                QSqlQuery query(db);
                query.prepare(QString::fromLatin1(sql));
                query.addBindValue(serverId);
                query.exec();
                // A query that fails gives -1, so it cannot pass for an empty table.
                rows << (query.next() ? query.value(0).toInt() : -1);
            }
            return rows;
        }));
    }

    std::optional<LibraryPageServices> library;
    // Entries stand in the order the actions were called and pile up over a test; clear it before
    // checking a single step.
    QStringList sent;
    QString syncedServer;
    QString canceledServer;
    QString restartedFrom;
};

} // namespace vantelo::test
