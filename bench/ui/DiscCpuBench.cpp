// Process CPU of the now-playing disc on a real X server (a private Xvfb):
// the disc turning, held (paused), on a hidden page, and the same window
// without it. A held or hidden disc should cost what the bare window costs.
// Each state runs in a child process of this program, so the child's Qt
// talks to the X server while the benchmark process stays offscreen.
#include "DiscCpuBench.h"

#include "bench/support/XvfbChild.h"

#include "QmlScreen.h"
#include "XvfbDisplay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

enum DiscState { bareWindow, turning, held, hiddenPage };

constexpr int kMeasuredSeconds = 10;

const QByteArray kScene = R"(
    import QtQuick
    import Vantelo
    Item {
        property int state: 0
        Rectangle { anchors.fill: parent; color: Theme.colors.surface }
        RotatingDiscCover {
            anchors.fill: parent
            visible: parent.state !== 0
            circle: true
            motion: parent.state === 1 ? 0 : 1
            shown: parent.state !== 3
        }
    })";

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void runEventLoopFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_DiscProcessCpu(benchmark::State& state)
{
    static vantelo::test::XvfbDisplay display;
    if (!display.isUp()) {
        state.SkipWithError("Xvfb is not available");
        return;
    }
    for (auto _ : state) {
        const std::optional<QByteArrayList> figures = vantelo::bench::runXvfbChild(
            display, {QString::fromLatin1(kDiscCpuChildFlag), QString::number(state.range(0))},
            (kMeasuredSeconds + 30) * 1000);
        if (!figures) {
            state.SkipWithError("the disc window did not run");
            return;
        }
        if (figures->size() != 2) {
            state.SkipWithError("the disc window printed no figures");
            return;
        }
        state.counters["cpu_ms"] = figures->at(0).toDouble() * 1000;
        state.counters["frames"] = figures->at(1).toDouble();
    }
    state.SetLabel(QByteArrayList{"bare window", "turning", "held", "hidden page"}.at(state.range(0)).toStdString());
}
BENCHMARK(BM_DiscProcessCpu)->DenseRange(bareWindow, hiddenPage)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int runDiscCpuChild(const char* stateArgument)
{
    vantelo::test::QmlScreen screen(QSize(800, 600));
    if (!screen.loadData(kScene, {{QStringLiteral("state"), QByteArray(stateArgument).toInt()}}) &&
        !screen.errors().isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(screen.errors()));
        return 1;
    }
    int frames = 0;
    QObject::connect(&screen.window(), &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    runEventLoopFor(1000); // pictures loaded, first frames drawn
    frames = 0;
    const double before = processCpuSeconds();
    runEventLoopFor(kMeasuredSeconds * 1000);
    printf("%.4f %d\n", processCpuSeconds() - before, frames);
    return 0;
}
