/*
 * Times cleaning, moving and scanning a cache of 10,000 small files on real temporary folders. The
 * clean and move cases share one harness, which lays out fresh files off the clock, runs the file
 * task to its end, and records the longest main loop stall and the progress reports beside the
 * time. The scan case lays out its files once and sets the storage scan against a plain directory
 * walk. A run whose result doesn't account for every file or byte is marked as an error rather
 * than reported as a time.
 */
#include "core/storage/CachePaths.h"
#include "store/cache/CacheFolderWork.h"
#include "store/cache/StorageUsage.h"

#include "TempAppDirs.h"
#include "bench/support/BenchRigs.h"
#include "support/EventLoop.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vantelo;
using bench::StallProbe;

namespace {

constexpr int kCacheBenchFiles = 10'000;
constexpr int kCacheBenchFolders = 1'000;

// 10,000 small cache files, spread over 1,000 folders or all in one.
void makeCacheFiles(const QString& root, bool spread)
{
    const QByteArray bytes(2048, 'c');
    for (int i = 0; i < kCacheBenchFiles; ++i) {
        const QString folder = spread ? QDir(root).filePath(QStringLiteral("d%1").arg(i % kCacheBenchFolders)) : root;
        // The first 1,000 indexes name each spread folder once, so later files find theirs in
        // place: file 1234 goes into d234, made at i = 234. Each folder ends up with 10 files.
        if (i < kCacheBenchFolders || !spread)
            QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(QStringLiteral("subsonic_s%1.mp3").arg(i)));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
}

// The main loop's longest stall and the number of progress reports while
// `work` runs; `prepare` makes its files first, outside the measure.
template<typename Prepare, typename Work>
void measureFileWork(benchmark::State& state, Prepare prepare, Work work)
{
    double stallMs = 0;
    double reports = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare();
        state.ResumeTiming();
        // Built after `prepare`, so a stall while the files are written isn't counted.
        StallProbe probe;
        int seen = 0;
        // The callback holds `seen` by reference, which works because the wait ends before `seen`
        // leaves scope.
        const FileWorkResult result = test::awaitTask(work([&seen](qsizetype, qsizetype) { ++seen; }));
        // The stall is the worst over all iterations, while the report count is that of the last
        // one.
        stallMs = std::max(stallMs, probe.longestMs());
        reports = seen;
        if (result.done != kCacheBenchFiles)
            state.SkipWithError("not every file was handled");
    }
    state.counters["longest_stall_ms"] = stallMs;
    state.counters["progress_reports"] = reports;
}

void CleanCacheFolders(benchmark::State& state)
{
    QTemporaryDir root;
    measureFileWork(
        state, [&] { makeCacheFiles(QDir(root.path()).filePath(QStringLiteral("songs")), true); },
        [&](FileWorkProgress progress) {
            return cleanCacheFolders(root.path(), {QStringLiteral("songs")}, {}, std::move(progress));
        });
}

void MoveCacheFolder(benchmark::State& state, bool acrossVolumes)
{
    QTemporaryDir here;
    QTemporaryDir otherVolume(QStringLiteral("/dev/shm/vantelo-bench-XXXXXX"));
    // A move between volumes can't be a plain rename. Without a usable second volume the case ends
    // here, before any files are made.
    if (acrossVolumes && !otherVolume.isValid()) {
        state.SkipWithError("no second volume");
        return;
    }
    int round = 0;
    // Reads `round` at each call, so `prepare` and the move that follows it agree on the folder.
    const auto from = [&] { return QDir(here.path()).filePath(QStringLiteral("from%1").arg(round)); };
    measureFileWork(
        state, [&] { makeCacheFiles(from(), false); },
        [&](FileWorkProgress progress) {
            const QString to =
                QDir(acrossVolumes ? otherVolume.path() : here.path()).filePath(QStringLiteral("to%1").arg(round));
            // Taken before `round` goes up: the first pass moves from0 to to0, and the next fills
            // from1, so no pass meets an earlier one's files.
            const QString source = from();
            ++round;
            return moveCacheFolder(source, to, std::move(progress));
        });
}

// The storage scan against a bare walk of the same files, in the same run.
void ScanStorage(benchmark::State& state)
{
    test::TempAppDirs dirs;
    SectionHolder<TransformSettings> transform;
    transform.set(TransformSettings{});
    makeCacheFiles(CachePaths::defaultSongCacheDir(), true);
    double scanMs = 0;
    double walkMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        qint64 bytes = 0;
        QDirIterator it(CachePaths::cacheRoot(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            bytes += it.fileInfo().size();
        }
        walkMs += timer.nsecsElapsed() / 1e6;
        timer.restart();
        const StorageUsage usage = test::awaitTask(computeStorageUsage(transform));
        scanMs += timer.nsecsElapsed() / 1e6;
        // Equal only if every file under the cache root counts as audio, so nothing else may be
        // written there.
        if (usage.audio != bytes)
            state.SkipWithError("the scan and the walk disagree");
    }
    state.counters["scan_ms"] = scanMs / double(state.iterations());
    state.counters["walk_ms"] = walkMs / double(state.iterations());
    // A ratio of the sums, since the iteration count cancels out.
    state.counters["scan_to_walk"] = walkMs > 0 ? scanMs / walkMs : 0;
}

} // namespace

BENCHMARK(CleanCacheFolders)->Name("CacheFolder/Clean")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(MoveCacheFolder, rename, false)->Name("CacheFolder/MoveRename")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(MoveCacheFolder, copy, true)->Name("CacheFolder/MoveCopy")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ScanStorage)->Name("CacheFolder/Scan")->Unit(benchmark::kMillisecond)->Iterations(5);
