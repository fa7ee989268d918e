/*
 * Gives sync tests a complete setup in one process: a database in a temporary directory, a server
 * record whose client answers from an in-memory library, and the runner that copies one into the
 * other. A test fills the library, calls sync(), which returns once the run is over, and then
 * reads the database, the fake's request list or the kept events. SetUp() builds the parts in the
 * order they depend on each other.
 */
#pragma once

#include "core/bloc/TextForm.h"
#include "core/settings/DataFetchSettings.h"
#include "server/clients/MusicServerApi.h"
#include "server/http/ServerHttpChain.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/LibraryDatabase.h"
#include "store/sync/ServerSyncRunner.h"
#include "tests/server/core/LoggedLines.h"

#include "EventLoop.h"
#include "fakes/TestServerRecords.h"
#include "TempAppDirs.h"
#include "tests/store/support/FakeLibraryServer.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace vantelo::test {

// A library database, a registry whose current server is a Subsonic record
// served by a FakeLibraryServerApi, and a runner writing to that database.
// Events the runner sends are kept in `events` as their printed forms.
class SyncFixture : public ::testing::Test {
protected:
    // The fake's factory is installed before addServer() makes a record, and the device is
    // attached after it because addServer() creates that device. A derived fixture that wants
    // another serverKind must set it before this runs.
    void SetUp() override
    {
        awaitTask(database.open(QDir(dirs.root()).filePath(QStringLiteral("library.db"))));
        dataFetch.set(DataFetchSettings{});
        registry.setHttpClients(createServerHttpClients({}, {}));
        installFakeLibraryServers(registry.apiFactories(), library);
        server = addServer(serverKind);
        registry.attachClientDevice(records.device);
        client().setLineChosen(true);
    }
    void TearDown() override
    {
        // records is declared after registry and so destroyed before it; detaching first keeps the
        // registry from holding a device that is gone.
        registry.detachClientDevice();
    }

    // The first call creates the device together with its first server. Later calls find the
    // device and add another server to it, leaving `server`, and so client(), on the first.
    ServerConfigPtr addServer(MusicServerType kind)
    {
        ServerCredentials user;
        user.username = QStringLiteral("ann");
        user.password = QStringLiteral("pw");
        if (!records.device) {
            records = makeTestServer(kind, QUrl(QStringLiteral("http://127.0.0.1:9/")), user);
            return records.config;
        }
        HostInfo host;
        host.url = QStringLiteral("http://127.0.0.1:9/");
        std::vector<ServerCredentials> users{user};
        ServerConfigPtr other = newServerConfig(users, {host}, kind);
        records.device->putServer(other);
        return other;
    }

    MusicServerApi& client() const { return *server->api(); }

    // The sink holds a pointer to the fixture, so it must not be used after the test ends.
    BackgroundTaskSink sink()
    {
        return [this](BackgroundTaskEvent event) { events << printed(event); };
    }

    // With no target the choice of server is left to the runner.
    void sync(bool force = false, ServerConfigPtr target = nullptr)
    {
        awaitTask(runner.startServerDataSync(sink(), force, std::move(target)));
    }

    // The first column of every row of `sql`.
    QStringList column(const QString& sql)
    {
        // The text is captured by value, so the task has its own copy. A query that fails has no
        // rows and gives an empty list.
        return awaitTask(database.run([sql](QSqlDatabase& db) {
            QStringList values;
            QSqlQuery query(db);
            query.exec(sql);
            while (query.next())
                values << query.value(0).toString();
            return values;
        }));
    }
    // The text is put straight after "from", so a condition can follow the table name, as in "song
    // where sync_id is not null". An empty result converts to 0.
    qint64 count(const QString& table)
    {
        return column(QStringLiteral("select count(*) from ") + table).value(0).toLongLong();
    }

    // Numbers start at 0. Songs are given the album and artist counts so they can be spread over
    // them; pass the same counts that the later loops use.
    void fillLibrary(int songs, int albums = 3, int artists = 2)
    {
        for (int n = 0; n < songs; ++n)
            library.addNumberedSong(n, albums, artists);
        for (int n = 0; n < albums; ++n)
            library.addNumberedAlbum(n);
        for (int n = 0; n < artists; ++n)
            library.addNumberedArtist(n);
    }

    // The space after the name ends the match, so "getAlbum" does not also pick up "getAlbumList".
    // The name is used as a pattern, so special characters in it would count as such.
    QStringList requestsOf(const QString& operation) const
    {
        return library.requests.filter(QRegularExpression(QLatin1Char('^') + operation + QLatin1Char(' ')));
    }

    MusicServerType serverKind = MusicServerType::subsonic;
    // Declared before the database, so the directory is removed only after the database object is
    // gone.
    TempAppDirs dirs;
    LoggedLines log;
    LibraryDatabase database;
    FakeLibrary library;
    ServerRegistry registry;
    TestServerRecords records;
    ServerConfigPtr server;
    SectionHolder<DataFetchSettings> dataFetch;
    // Takes the registry, database and settings declared above, so it must stay below them: it is
    // then built after them and destroyed first.
    ServerSyncRunner runner{registry, database, dataFetch};
    QStringList events;
};

} // namespace vantelo::test
