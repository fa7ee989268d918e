#include "server/http/ServerHttpChain.h"
#include "server/registry/ServerKinds.h"
#include "server/registry/ServerRegistry.h"

#include "EventLoop.h"
#include "fakes/FakeSubsonicLibraryServer.h"
#include "fakes/TestServerRecords.h"
#include "tests/store/support/FakeLibraryServer.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Re-keys a page of records by an id field, given as a pointer to member, so that two listings
// compare equal whatever their order. Records with the same key collapse into the last one; the
// size checks on the results would show that.
template<typename Record, typename Key>
QMap<QString, Record> byKey(const QList<Record>& records, Key key)
{
    QMap<QString, Record> keyed;
    for (const Record& record : records)
        keyed.insert(record.*key, record);
    return keyed;
}

} // namespace

// One library, read over HTTP by the Subsonic client from the loopback
// Subsonic fake and in process from the fake client: both read the same
// records, down to a song with an artist and a path of its own.
TEST(FakeLibraryServers, ServeOneLibraryAlike)
{
    test::FakeLibrary library;
    // Assigns only the base part, the generated records: 2 artists with 2 albums each and 3 songs
    // per album. The settings that FakeLibrary adds keep their defaults.
    static_cast<test::FakeSubsonicLibrary&>(library) = test::FakeSubsonicLibrary::generated(2, 2, 3);
    test::FakeSubsonicSong& duet = library.addSong(QStringLiteral("s-duet"), QStringLiteral("Duet"), QStringLiteral("al3"));
    duet.artistId = QStringLiteral("ar1");
    duet.path = QStringLiteral("Various/Duet.flac");
    duet.userRating = 4;
    duet.playCount = 7;
    duet.starred = QDateTime(QDate(2024, 5, 2), QTime(9, 0), Qt::UTC);
    library.albums[0].genre = QStringLiteral("Jazz");
    library.albums[0].userRating = 3;
    library.artists[1].userRating = 5;

    test::FakeSubsonicLibraryServer server(library);
    const ServerCredentials alice = test::aliceCredentials();
    server.addUser(alice.username, alice.password);
    const test::TestServerRecords records = test::makeTestServer(MusicServerType::subsonic, QUrl(server.hostUrl()), alice);
    ServerRegistry registry;
    installServerApis(registry.apiFactories());
    test::attachTestServer(registry, records);
    MusicServerApi& wire = *records.config->api();
    test::FakeLibraryServerApi inProcess(*records.config, createServerHttpClients({}, {}), library);
    inProcess.setLineChosen(true);

    for (const test::FakeSubsonicAlbum& album : library.albums) {
        // A page of 50 holds the largest album here, 3 songs plus the duet, so one request is
        // enough.
        const PagedResult<Song> overHttp = test::awaitTask(wire.getAlbumSongs(album.id, 50));
        const PagedResult<Song> served = test::awaitTask(inProcess.getAlbumSongs(album.id, 50));
        // Checked against the library itself, since two empty answers would also be equal.
        EXPECT_EQ(served.items.size(), library.songsOfAlbum(album.id).size());
        EXPECT_EQ(served.items, overHttp.items) << album.id.toStdString();
    }
    AlbumsQuery albums;
    albums.pageSize = 50;
    const auto servedAlbums = byKey(test::awaitTask(inProcess.getAlbums(albums)).items, &Album::id);
    EXPECT_EQ(servedAlbums.size(), 4);
    EXPECT_EQ(servedAlbums, byKey(test::awaitTask(wire.getAlbums(albums)).items, &Album::id));
    ArtistsQuery artists;
    artists.pageSize = 50;
    const auto servedArtists = byKey(test::awaitTask(inProcess.getArtists(artists)).items, &Artist::itemId);
    EXPECT_EQ(servedArtists.size(), 2);
    EXPECT_EQ(servedArtists, byKey(test::awaitTask(wire.getArtists(artists)).items, &Artist::itemId));
}
