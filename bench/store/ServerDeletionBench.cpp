// Deleting a whole library (every table's rows of one server) runs on the
// database thread: the main loop keeps turning while 100,000 songs go.
#include "bench/store/BenchLibrary.h"
#include "bench/support/BenchRigs.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/SongQueries.h"
#include "store/sync/ServerDataCleanup.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>

namespace vantelo {
// A namespace of its own: the unity build joins the benchmark files.
namespace server_deletion_bench {

constexpr int kDeletedSongs = 100'000;
constexpr int kDeletionSlice = 10'000;

void BM_DeleteLibraryOfServer(benchmark::State& state)
{
    bench::StallProbe::Stall stall;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        LibraryDatabase database;
        QCoro::waitFor(database.open(QDir(folder.path()).filePath(QStringLiteral("delete.db"))));
        SongQueries songs(database);
        for (int first = 0; first < kDeletedSongs; first += kDeletionSlice)
            QCoro::waitFor(songs.saveSongsWithLocalState(
                bench::makeSongs(first, std::min(kDeletionSlice, kDeletedSongs - first), kDeletedSongs)));
        state.ResumeTiming();

        bench::StallProbe probe;
        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor(deleteServerData(database, QStringLiteral("server-1")));
        seconds = double(clock.nsecsElapsed()) / 1e9;
        if (probe.longestMs() > stall.ms)
            stall = probe.longest();

        state.PauseTiming();
        if (QCoro::waitFor(songs.countLocalSongs(QStringLiteral("server-1"), QStringLiteral("default"))) != 0)
            state.SkipWithError("songs left after the deletion");
        state.ResumeTiming();
    }
    state.counters["songs"] = kDeletedSongs;
    state.counters["delete_s"] = seconds;
    // Split into the main thread's own time and its wait for a processor (a loaded machine).
    stall.report(state);
}
BENCHMARK(BM_DeleteLibraryOfServer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace server_deletion_bench
} // namespace vantelo
