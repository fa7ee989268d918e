// The "songs" page of the 100,000-song library in a real window on a private
// Xvfb, its list flicked through 20,000 rows: the time between two frames
// drawn while the list moves (95th percentile and longest) and the longest
// stall of the UI thread. The window runs in a child process of this program,
// so its Qt talks to the X server while the benchmark process stays offscreen.
#include "SongFlickBench.h"

#include "bench/store/BenchLibrary.h"
#include "bench/support/BenchRigs.h"
#include "bench/support/XvfbChild.h"
#include "bench/ui/SongsPageWindow.h"
#include "ui/widgets/songlist/SongListPageBase.h"

#include "EventLoop.h"
#include "QmlScreen.h"
#include "XvfbDisplay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQuickItem>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>

using namespace vantelo;
using namespace vantelo::bench;

namespace {

constexpr int kFlickedRows = 20'000;
// About ten 64-pixel rows a frame at 60 frames a second, as the offscreen
// scroll benchmark moves.
constexpr double kFlickVelocity = 40'000;
constexpr int kChildSeconds = 600;

void BM_FlickSongsPage(benchmark::State& state)
{
    static test::XvfbDisplay display;
    if (!display.isUp()) {
        state.SkipWithError("Xvfb is not available");
        return;
    }
    for (auto _ : state) {
        const std::optional<QByteArrayList> figures =
            runXvfbChild(display, {QString::fromLatin1(kSongFlickChildFlag)}, kChildSeconds * 1000);
        if (!figures) {
            state.SkipWithError("the songs window did not run");
            return;
        }
        if (figures->size() != 7) {
            state.SkipWithError("the songs window printed no figures");
            return;
        }
        state.counters["frames"] = figures->at(0).toDouble();
        state.counters["p95_frame_ms"] = figures->at(1).toDouble();
        state.counters["worst_frame_ms"] = figures->at(2).toDouble();
        state.counters["longest_stall_ms"] = figures->at(3).toDouble();
        state.counters["flick_s"] = figures->at(4).toDouble();
        state.counters["longest_stall_ms_runqueue"] = figures->at(5).toDouble();
        state.counters["longest_stall_ms_own"] = figures->at(6).toDouble();
    }
}
BENCHMARK(BM_FlickSongsPage)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int runSongFlickChild()
{
    SongsPageWindow page;
    if (!page.ready()) {
        fprintf(stderr, "%s\n", qPrintable(page.error));
        return 1;
    }
    test::QmlScreen& screen = page.screen;
    SongListPageBase* list = page.list;
    QQuickItem* view = page.view;
    view->setProperty("maximumFlickVelocity", kFlickVelocity);

    // A frame counts when the list moved since the frame before: waits for
    // a page with the list at rest draw nothing and are not frames.
    std::vector<double> frames;
    QElapsedTimer clock;
    clock.start();
    qint64 lastSwap = -1;
    QObject::connect(&screen.window(), &QQuickWindow::frameSwapped, [&] {
        const qint64 now = clock.nsecsElapsed();
        const bool moving = view->property("moving").toBool();
        if (moving && lastSwap >= 0)
            frames.push_back(double(now - lastSwap) / 1e6);
        lastSwap = moving ? now : -1;
    });
    // Flicked again whenever the list comes to rest (at the end of the rows
    // loaded so far, until the next page is in), in the window's own loop.
    QEventLoop loop;
    QTimer flicker;
    bool through = false;
    QObject::connect(&flicker, &QTimer::timeout, [&] {
        if (page.topRow() >= kFlickedRows) {
            through = true;
            loop.quit();
        } else if (!view->property("flicking").toBool()) {
            QMetaObject::invokeMethod(view, "flick", Q_ARG(qreal, 0.0), Q_ARG(qreal, -kFlickVelocity));
        }
    });
    QTimer::singleShot((kChildSeconds - 60) * 1000, &loop, &QEventLoop::quit);
    StallProbe probe;
    const qint64 began = clock.nsecsElapsed();
    flicker.start(20);
    loop.exec();
    flicker.stop();
    const double seconds = double(clock.nsecsElapsed() - began) / 1e9;
    if (!through || frames.empty()) {
        fprintf(stderr, "the list did not reach row %d (at %d of %d)\n", kFlickedRows, page.topRow(),
                list->rowCount());
        return 1;
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const double p95 = sorted[std::min(sorted.size() - 1, size_t(std::ceil(0.95 * double(sorted.size()))) - 1)];
    printf("%zu %.2f %.2f %.2f %.2f %.2f %.2f\n", frames.size(), p95, sorted.back(), probe.longestMs(), seconds,
           probe.longestRunQueueMs(), probe.longestOwnMs());
    return 0;
}
