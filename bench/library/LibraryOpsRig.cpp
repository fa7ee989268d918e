/*
 * Builds the shared library and client that benchmarks run on. The constructor derives albums and
 * artists from the stored songs and saves them, then starts on the server side: a fake with one
 * user, a record pointing at it, and a registry that ties the record to HTTP clients. libraryOps()
 * hands out a single instance.
 */
#include "bench/library/LibraryOpsRig.h"

#include "bench/store/BenchLibrary.h"
#include "server/http/ServerHttpChain.h"
#include "server/records/ClientDevice.h"
#include "server/subsonic/SubsonicApi.h"
#include "store/db/AlbumQueries.h"
#include "store/db/ArtistQueries.h"
#include "store/db/LibraryDatabase.h"

#include "fakes/TestServerRecords.h"

#include <QCoroTask>

namespace vantelo::bench {

LibraryOps::LibraryOps()
{
    LibraryDatabase& database = fullLibrary();
    QList<AlbumEntity> albums;
    QList<ArtistEntity> artists;
    // One song per album: songs 0 to 7,999 each supply the fields of one album, so they have to
    // lie in different albums.
    for (int i = 0; i < 8000; ++i) {
        const SongEntity& song = songs100k().at(i);
        Album album;
        album.serverType = song.serverType;
        album.serverId = song.serverId;
        album.sectionId = song.sectionId;
        album.id = song.albumId;
        album.title = song.album;
        album.artists = song.artists;
        album.artistIds = song.artistIds;
        album.songCount = 12;
        album.createdTime = song.createTime;
        albums << buildAlbumEntity(album);
        // Likewise the first 2,000 songs have to carry different first artists.
        if (i < 2000) {
            Artist artist;
            artist.serverType = song.serverType;
            artist.serverId = song.serverId;
            artist.sectionId = song.sectionId;
            artist.itemId = song.artistIds.first();
            artist.name = song.artists.first();
            // 100,000 songs over 2,000 artists make 50 each; 8,000 albums over 2,000 artists make
            // 4.
            artist.songCount = 50;
            artist.albumCount = 4;
            artists << buildArtistEntity(artist);
        }
    }
    QCoro::waitFor(AlbumQueries(database).saveAlbums(albums));
    QCoro::waitFor(ArtistQueries(database).saveArtists(artists));

    registerSubsonicApi();
    server.addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
    server.overrideMethod(QStringLiteral("search3"),
                          [](const test::RecordedRequest&) { return test::FakeReply::text("down", "text/plain", 500); });
    HostInfo host;
    host.url = server.hostUrl() + QLatin1Char('/');
    NewServerConfigOptions options;
    // Has to match the serverId of the stored songs, or server-scoped queries find nothing.
    options.id = QStringLiteral("server-1");
    record = newServerConfig({test::aliceCredentials()}, {host}, MusicServerType::subsonic, options);
    device = newClientDevice(test::testDeviceIdentity(), {record}, record->id());
    registry.setHttpClients(createServerHttpClients({}, {}));
    registry.attachClientDevice(device);
    // client() goes through the record, so this comes after the record is made and its device
    // attached.
    client().setLineChosen(true);
}

LibraryOps& libraryOps()
{
    // Built on the first call, so a caller that times its work should call this before its loop.
    static LibraryOps instance;
    return instance;
}

} // namespace vantelo::bench
