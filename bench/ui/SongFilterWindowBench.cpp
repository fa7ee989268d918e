// A keyword typed into the "songs" page of the benchmark library in a real
// window on a private Xvfb, until its first results are drawn: with Qt's
// accessibility bridge off (no session bus), on (a session bus with the
// accessibility bus, QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1) and on with a
// screen reader listening to the window's events. The library's size is
// benchSongCount() (VANTELO_BENCH_SONGS; VANTELO_BENCH_DB keeps the file).
#include "SongFilterWindowBench.h"

#include "bench/store/BenchLibrary.h"
#include "bench/support/AccessibilityBus.h"
#include "bench/support/BenchRigs.h"
#include "bench/support/XvfbChild.h"
#include "bench/ui/SongsPageWindow.h"
#include "ui/widgets/songlist/SongListPageBase.h"

#include "EventLoop.h"
#include "QmlScreen.h"
#include "XvfbDisplay.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

using namespace vantelo;
using namespace vantelo::bench;

namespace {

constexpr int kFilterChildSeconds = 900;
constexpr int kFilterBoundMs = 60'000;

enum class Bridge { off, on, withReader };

// A screen reader's share of the traffic: it listens to the events a
// reader follows (focus, states, children, texts) and reads nothing.
const char kListeningReader[] = R"(
import pyatspi
def heard(event):
    pass
pyatspi.Registry.registerEventListener(heard, "focus:", "object:state-changed", "object:children-changed",
                                       "object:property-change", "object:text-changed", "object:active-descendant-changed")
print("listening", flush=True)
pyatspi.Registry.start()
)";

void BM_SongFilterDrawnInWindow(benchmark::State& state)
{
    static test::XvfbDisplay display;
    if (!display.isUp()) {
        state.SkipWithError("Xvfb is not available");
        return;
    }
    const auto bridge = Bridge(state.range(0));
    std::optional<AccessibilityBus> bus;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No session bus at all: the bridge has nothing to join.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    environment.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
    if (bridge != Bridge::off) {
        bus.emplace();
        if (!bus->isUp()) {
            state.SkipWithError("the accessibility bus did not start");
            return;
        }
        environment = bus->environment();
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        if (bridge == Bridge::withReader) {
            QProcess& reader = bus->start(QStringLiteral("/usr/bin/python3"),
                                          {QStringLiteral("-c"), QString::fromLatin1(kListeningReader)},
                                          bus->environment());
            if (!reader.waitForReadyRead(20'000)) {
                state.SkipWithError("the screen reader did not start (python3-pyatspi?)");
                return;
            }
        }
    }
    for (auto _ : state) {
        const std::optional<QByteArrayList> figures = runXvfbChild(
            display, {QString::fromLatin1(kSongFilterChildFlag)}, kFilterChildSeconds * 1000, environment);
        if (!figures || figures->size() != 4) {
            state.SkipWithError("the songs window did not run");
            return;
        }
        state.SetIterationTime(figures->at(1).toDouble() / 1000);
        state.counters["turns"] = figures->at(0).toDouble();
        state.counters["median_drawn_ms"] = figures->at(1).toDouble();
        state.counters["worst_drawn_ms"] = figures->at(2).toDouble();
        state.counters["median_results_ms"] = figures->at(3).toDouble();
        state.counters["songs"] = benchSongCount();
    }
}
BENCHMARK(BM_SongFilterDrawnInWindow)
    ->ArgName("bridge")
    ->Arg(int(Bridge::off))
    ->Arg(int(Bridge::on))
    ->Arg(int(Bridge::withReader))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

double medianMs(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int runSongFilterChild()
{
    SongsPageWindow page(QSize(1000, 600), kFilterBoundMs);
    if (!page.ready()) {
        fprintf(stderr, "%s\n", qPrintable(page.error));
        return 1;
    }
    test::QmlScreen& screen = page.screen;
    SongListPageBase* list = page.list;
    QQuickItem* view = page.view;

    // The frames drawn, and when the first frame after a keyword's results
    // was drawn. The software scene graph draws on this thread, often in
    // the same turn of the event loop that brought the results: the frame
    // that shows them is the first one after the model changed, counted
    // and timed where it is swapped.
    int frames = 0;
    int framesAtResults = -1;
    qint64 drawnNs = 0;
    QElapsedTimer clock;
    QObject::connect(&screen.window(), &QQuickWindow::frameSwapped, [&] {
        ++frames;
        if (framesAtResults >= 0 && drawnNs == 0)
            drawnNs = clock.nsecsElapsed();
    });
    // Narrowing, clearing and one-character keywords, in Latin and Chinese.
    const QStringList keywords{QStringLiteral("Love"), QString(),         QStringLiteral("River 1"),
                               QStringLiteral("夜曲"), QStringLiteral("e"), QString(),
                               QStringLiteral("Zoë"),  QStringLiteral("Star Moon"), QString(),
                               QStringLiteral("Rain"), QStringLiteral("晴"), QString()};
    std::vector<double> drawn;
    std::vector<double> results;
    for (const QString& keyword : keywords) {
        // Scrolled down first: the results must come back to the top.
        QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, std::min(300, list->rowCount() - 1)),
                                  Q_ARG(int, 0));
        screen.grab();
        framesAtResults = -1;
        drawnNs = 0;
        qint64 resultsNs = 0;
        const QMetaObject::Connection told = QObject::connect(list, &SongListPageBase::restarted, [&] {
            framesAtResults = frames;
            resultsNs = clock.nsecsElapsed();
        });
        clock.start();
        list->setKeyword(keyword);
        if (!test::waitUntil([&] { return framesAtResults >= 0; }, kFilterBoundMs)) {
            fprintf(stderr, "no results for '%s'\n", qPrintable(keyword));
            return 1;
        }
        if (!test::waitUntil([&] { return drawnNs != 0; }, kFilterBoundMs)) {
            fprintf(stderr, "the results of '%s' were never drawn\n", qPrintable(keyword));
            return 1;
        }
        QObject::disconnect(told);
        drawn.push_back(double(drawnNs) / 1e6);
        results.push_back(double(resultsNs) / 1e6);
        // Each turn on the error channel: which keywords cost what.
        fprintf(stderr, "  '%s': %d rows, results in %.1f ms, drawn in %.1f ms\n", qPrintable(keyword),
                list->rowCount(), results.back(), drawn.back());
    }
    printf("%zu %.2f %.2f %.2f\n", drawn.size(), medianMs(drawn), *std::max_element(drawn.begin(), drawn.end()),
           medianMs(results));
    return 0;
}
