/*
 * Compares the library's list and artist page loads with the bare store queries beneath them, so
 * the difference shows what the upper layer adds. The LibraryOps constructor fills the store with
 * albums and artists and connects a client to a fake server; ops() shares that one instance.
 * Benchmarks fetch it ahead of their loops, which keeps the set-up out of the times. They also
 * share its record, whose directMode flag decides whether a request goes to the server first, so
 * each benchmark that depends on the flag sets it.
 */
#include "bench/library/LibraryOpsRig.h"
#include "bench/store/BenchLibrary.h"
#include "core/bus/AppEventBus.h"
#include "library/artists/ArtistPages.h"
#include "library/lists/ListRequests.h"
#include "server/clients/MusicServerApi.h"
#include "server/http/ServerHttpChain.h"
#include "server/records/ClientDevice.h"
#include "server/registry/ServerRegistry.h"
#include "server/subsonic/SubsonicApi.h"
#include "store/db/AlbumQueries.h"
#include "store/db/ArtistQueries.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/SongQueries.h"

#include "fakes/FakeSubsonicLibraryServer.h"
#include "fakes/TestServerRecords.h"

#include <QCoroTask>
#include <benchmark/benchmark.h>

using namespace vantelo;
using namespace vantelo::bench;

namespace vantelo::bench {

LibraryOps::LibraryOps()
{
    LibraryDatabase& database = fullLibrary();
    QList<AlbumEntity> albums;
    QList<ArtistEntity> artists;
    const int songCount = int(benchSongs().size());
    // Reads one song per album and takes the album's fields from it. This relies on the first
    // songs lying in different albums, and the first artistCountOf() of them having different
    // artists; otherwise the same album or artist would be built twice.
    for (int i = 0; i < albumCountOf(songCount); ++i) {
        const SongEntity& song = benchSongs().at(i);
        Album album;
        album.serverType = song.serverType;
        album.serverId = song.serverId;
        album.sectionId = song.sectionId;
        album.id = song.albumId;
        album.title = song.album;
        album.artists = song.artists;
        album.artistIds = song.artistIds;
        // With 100,000 songs in 8,000 albums the mean is 12.5, entered as 12.
        album.songCount = 12;
        album.createdTime = song.createTime;
        // One album in twenty starred, as the songs are: the grid's starred
        // case reads them.
        album.starred = song.starred;
        albums << buildAlbumEntity(album);
        if (i < artistCountOf(songCount)) {
            Artist artist;
            artist.serverType = song.serverType;
            artist.serverId = song.serverId;
            artist.sectionId = song.sectionId;
            artist.itemId = song.artistIds.first();
            artist.name = song.artists.first();
            // 100,000 songs over 2,000 artists give 50 each, and 8,000 albums over 2,000 artists
            // give the 4 below.
            artist.songCount = 50;
            artist.albumCount = 4;
            artists << buildArtistEntity(artist);
        }
    }
    QCoro::waitFor(AlbumQueries(database).saveAlbums(albums));
    QCoro::waitFor(ArtistQueries(database).saveArtists(artists));

    installSubsonicApi(registry.apiFactories());
    server.addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
    // Only the song search is replaced; it answers 500, which is what the direct-mode benchmarks
    // below count on.
    server.overrideMethod(QStringLiteral("search3"),
                          [](const test::RecordedRequest&) { return test::FakeReply::text("down", "text/plain", 500); });
    HostInfo host;
    host.url = server.hostUrl() + QLatin1Char('/');
    NewServerConfigOptions options;
    // Has to equal the serverId of the stored songs, or queries scoped to this server would find
    // none of them.
    options.id = QStringLiteral("server-1");
    record = newServerConfig({test::aliceCredentials()}, {host}, MusicServerType::subsonic, options);
    device = newClientDevice(test::testDeviceIdentity(), {record}, record->id());
    registry.setHttpClients(createServerHttpClients({}, {}));
    registry.attachClientDevice(device);
    // Goes through the record's client, so it follows the creation of the record and the attaching
    // of its device.
    client().setLineChosen(true);
}

LibraryOps& ops()
{
    // The first caller pays for the whole set-up; later benchmarks reuse the same database and
    // server.
    static LibraryOps instance;
    return instance;
}

} // namespace vantelo::bench

namespace {

// The artist that BM_LoadArtistPage opens, by id and by name, so BM_BareArtistSongs queries the
// same songs.
const ListFilters kArtistFilters{ListFilter{FilterType::artist, QStringLiteral("artist-7")},
                                 ListFilter{FilterType::artistName, QStringLiteral("Artist 7")}};

void BM_SongsExtLocalFirstPage(benchmark::State& state)
{
    LibraryOps& library = ops();
    // Set here rather than assumed, so the result does not depend on which benchmarks ran before.
    library.record->directMode = false;
    for (auto _ : state) {
        SongsRequest request;
        request.count = 100;
        benchmark::DoNotOptimize(QCoro::waitFor(songsExt(library.client(), fullLibrary(), request)));
    }
}
// Wall time, because waitFor() spends part of the call waiting in an event loop, which CPU time
// would leave out.
BENCHMARK(BM_SongsExtLocalFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareSongsPage(benchmark::State& state)
{
    // The yardstick for the songs page: the same 100 newest songs, without the request layer. Keep
    // the 100 in step with request.count above, or the two stop being comparable.
    LibraryOps& library = ops();
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(SongQueries(fullLibrary()).querySongsPage(
            library.scoped(), 1, 100, {SortType::addTimeDesc}, library.client().serverType())));
}
BENCHMARK(BM_BareSongsPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AlbumsExtLocalFirstPage(benchmark::State& state)
{
    LibraryOps& library = ops();
    library.record->directMode = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(albumsExt(library.client(), fullLibrary(), AlbumsRequest{})));
}
BENCHMARK(BM_AlbumsExtLocalFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareAlbumsPage(benchmark::State& state)
{
    // Comparable with the albums page only while the 10 equals the count that a default
    // AlbumsRequest asks for.
    LibraryOps& library = ops();
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(AlbumQueries(fullLibrary()).queryAlbumsPage(
            library.scoped(), 1, 10, {SortType::addTimeDesc}, library.client().serverType())));
}
BENCHMARK(BM_BareAlbumsPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The artist page of a 50-song artist whose counts are known, in local mode:
// every song by rating, with the duplicate and folder checks.
void BM_LoadArtistPage(benchmark::State& state)
{
    LibraryOps& library = ops();
    library.record->directMode = false;
    AppEventBus bus;
    Artist artist;
    artist.serverType = QStringLiteral("navidrome");
    artist.serverId = QStringLiteral("server-1");
    artist.sectionId = QStringLiteral("default");
    artist.itemId = QStringLiteral("artist-7");
    artist.name = QStringLiteral("Artist 7");
    artist.songCount = 50;
    artist.albumCount = 4;
    artist.biography = QStringLiteral("Known.");
    for (auto _ : state) {
        // A new page each time, so load() never starts from songs an earlier iteration left in it;
        // building the page and its entity is part of the time.
        ArtistPageModel page(library.registry, fullLibrary(), bus, buildArtistEntity(artist));
        QCoro::waitFor(page.load());
        benchmark::DoNotOptimize(page.hasDuplicateSongs());
    }
}
BENCHMARK(BM_LoadArtistPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareArtistSongs(benchmark::State& state)
{
    // Passes 0 where the songs page passes 100, as the artist page it stands beside reads every
    // song of the artist.
    LibraryOps& library = ops();
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(SongQueries(fullLibrary()).querySongsPage(
            library.scoped(kArtistFilters), 1, 0, {SortType::ratingDesc}, library.client().serverType())));
}
BENCHMARK(BM_BareArtistSongs)->Unit(benchmark::kMillisecond)->UseRealTime();

// Direct mode against a server that answers 500: the failed request, then the local page.
void BM_SongsExtDirectServerFails(benchmark::State& state)
{
    LibraryOps& library = ops();
    // Sends each request to the server, whose song search answers 500. The time therefore holds
    // one failed round trip plus one local page.
    library.record->directMode = true;
    for (auto _ : state) {
        SongsRequest request;
        request.count = 100;
        benchmark::DoNotOptimize(QCoro::waitFor(songsExt(library.client(), fullLibrary(), request)));
    }
    // The record is shared, so the flag goes back to local mode for whatever runs next.
    library.record->directMode = false;
}
BENCHMARK(BM_SongsExtDirectServerFails)->Unit(benchmark::kMillisecond)->UseRealTime();

// QCoro::waitFor never returns from a task that throws (its event loop is
// only quit on success), so the failure is caught inside a coroutine.
QCoro::Task<bool> songsRequestFails(MusicServerApi& client, SongsQuery query)
{
    // The query is taken by value and lives in the coroutine's frame; the client is a reference
    // and has to outlive the task, which holds here because the caller waits for it at once.
    try {
        co_await client.getSongs(query);
    } catch (...) {
        co_return true;
    }
    co_return false;
}

// Its floor: one failed client request alone (add BM_BareSongsPage).
void BM_OneFailedSongsRequest(benchmark::State& state)
{
    LibraryOps& library = ops();
    library.record->directMode = true;
    for (auto _ : state) {
        SongsQuery query;
        // The same page size as the count in BM_SongsExtDirectServerFails. If this takes 2 ms and
        // the bare page 3 ms, the floor for that benchmark is 5 ms.
        query.pageSize = 100;
        // A request that succeeds would make the floor meaningless, so it is reported as an error
        // instead of being timed quietly.
        if (!QCoro::waitFor(songsRequestFails(library.client(), query)))
            state.SkipWithError("the songs request did not fail");
    }
    library.record->directMode = false;
}
BENCHMARK(BM_OneFailedSongsRequest)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
