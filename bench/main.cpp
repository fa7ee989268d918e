/*
 * Runs the benchmarks or, when the first argument names one of several child modes, only that
 * mode. Each flag is compared before Google Benchmark parses the command line, and a match returns
 * that mode's result as the exit code, so a child process never reaches the benchmark run.
 */
#include "memory/EmptyWindowChild.h"
#include "startup/StartupProfile.h"
#include "store/LibrarySyncBench.h"
#include "ui/AlbumFlickBench.h"
#include "ui/DiscCpuBench.h"
#include "ui/SongFilterWindowBench.h"
#include "ui/SongFlickBench.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <clocale>
#include <cstring>

// Benchmarks run inside a Qt application like the tests, so code that needs
// an event loop or QStandardPaths works unchanged.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("vantelo-bench"));
    // Has to follow the QGuiApplication constructor, which on Unix takes the locale from the
    // environment. libmpv needs LC_NUMERIC to be "C" and won't create a handle with another
    // decimal separator.
    std::setlocale(LC_NUMERIC, "C");
    if (argc == 3 && std::strcmp(argv[1], kDiscCpuChildFlag) == 0)
        return runDiscCpuChild(argv[2]);
    // The second argument is optional here; without it the server gets an empty string.
    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], kSubsonicFakeFlag) == 0)
        return runSubsonicFakeServer(argc == 3 ? argv[2] : "");
    if (argc == 2 && std::strcmp(argv[1], kSongFlickChildFlag) == 0)
        return runSongFlickChild();
    if (argc == 2 && std::strcmp(argv[1], kAlbumFlickChildFlag) == 0)
        return runAlbumFlickChild();
    if (argc == 2 && std::strcmp(argv[1], kSongFilterChildFlag) == 0)
        return runSongFilterChild();
    if (argc == 2 && std::strcmp(argv[1], kEmptyWindowFlag) == 0)
        return runEmptyQuickWindow();
    if (argc == 2 && std::strcmp(argv[1], kStartupProfileFlag) == 0)
        return writeStartupProfile();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
