// The duplicate and unorganised-song tools of one artist over the benchmark
// library: the whole load (the artist's songs by rating, then the groups and
// album counts, or the folder-depth check) beside the artist's bare song
// query, for a 50-song artist (arg 0) and one holding a tenth of the library
// (arg 1). The main loop's longest stall is reported as "longest_stall_ms".
#include "bench/library/LibraryOpsRig.h"
#include "bench/store/BenchLibrary.h"
#include "bench/support/BenchRigs.h"
#include "core/bus/AppEventBus.h"
#include "library/tools/ArtistToolSongs.h"
#include "library/tools/DuplicateBloc.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/SongQueries.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <benchmark/benchmark.h>

using namespace vantelo;
using namespace vantelo::bench;

namespace {

const QString kBigArtistId = QStringLiteral("artist-big");

// Every tenth song of the library moves to one artist (the count of the
// library stays, so a kept library file stays valid); a third of those lie
// one folder deeper.
void giveBigArtistItsSongs()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    LibraryDatabase& database = fullLibrary();
    SongQueries queries(database);
    const ListFilters filters = ops().scoped({ListFilter{FilterType::artist, kBigArtistId}});
    const PagedResult<SongEntity> held =
        QCoro::waitFor(queries.querySongsPage(filters, 1, 1, {SortType::ratingDesc}, ops().client().serverType()));
    const int total = benchSongCount();
    if (held.total.value_or(0) >= total / 10)
        return;
    constexpr int kSlice = 100'000;
    for (int first = 0; first < total; first += kSlice) {
        QList<SongEntity> songs = makeSongs(first, std::min(kSlice, total - first), total);
        QList<SongEntity> moved;
        for (qsizetype i = 0; i < songs.size(); ++i) {
            const qsizetype index = first + i;
            if (index % 10 != 3)
                continue;
            SongEntity song = songs[i];
            song.artists = {QStringLiteral("Big Artist")};
            song.artistIds = {kBigArtistId};
            if (index % 30 == 3)
                song.path = QStringLiteral("Music/Big Artist/Extra/CD1/") + song.id + QStringLiteral(".flac");
            moved << song;
        }
        QCoro::waitFor(queries.saveSongsWithLocalState(moved));
    }
}

Artist benchArtist(qint64 which)
{
    Artist artist;
    artist.serverType = QStringLiteral("navidrome");
    artist.serverId = QStringLiteral("server-1");
    artist.sectionId = QStringLiteral("default");
    artist.itemId = which == 0 ? QStringLiteral("artist-7") : kBigArtistId;
    return artist;
}

void BM_DuplicateGroupsLoad(benchmark::State& state)
{
    LibraryOps& library = ops();
    library.record->directMode = false;
    giveBigArtistItsSongs();
    AppEventBus bus;
    const Artist artist = benchArtist(state.range(0));
    qsizetype groups = 0;
    ClientFigures figures(state);
    for (auto _ : state) {
        DuplicateBloc bloc(library.registry, fullLibrary(), bus);
        bloc.add(LoadDuplicateGroupsEvent{artist});
        while (!bloc.state().updated)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        groups = bloc.state().groups.size();
    }
    state.counters["groups"] = double(groups);
}
BENCHMARK(BM_DuplicateGroupsLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnorganizedSongsLoad(benchmark::State& state)
{
    LibraryOps& library = ops();
    library.record->directMode = false;
    giveBigArtistItsSongs();
    const Artist artist = benchArtist(state.range(0));
    qsizetype found = 0;
    ClientFigures figures(state);
    for (auto _ : state)
        found = QCoro::waitFor(loadUnorganizedSongs(library.registry, fullLibrary(), artist)).size();
    state.counters["unorganized"] = double(found);
}
BENCHMARK(BM_UnorganizedSongsLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: the same artist's songs by rating, straight from the store.
void BM_BareToolArtistSongs(benchmark::State& state)
{
    LibraryOps& library = ops();
    giveBigArtistItsSongs();
    const ListFilters filters = library.scoped({ListFilter{FilterType::artist, benchArtist(state.range(0)).itemId}});
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(SongQueries(fullLibrary()).querySongsPage(
            filters, 1, 0, {SortType::ratingDesc}, library.client().serverType())));
}
BENCHMARK(BM_BareToolArtistSongs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
