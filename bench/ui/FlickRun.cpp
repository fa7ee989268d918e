/*
 * Measures how smoothly a Qt Quick list scrolls, with the work split over two processes. The
 * window's process flicks the list until a wanted row is on top, gathers the gaps between frame
 * swaps and turns the figures into one line of text. The benchmark's process starts that program
 * on a virtual display and copies the words into counters by position, so the order of the seven
 * words is the contract between the two.
 */
#include "bench/ui/FlickRun.h"

#include "bench/support/BenchRigs.h"
#include "bench/support/XvfbChild.h"

#include "XvfbDisplay.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace vantelo::bench {

std::optional<FlickFigures> flickThrough(QQuickWindow& window, QQuickItem* view, const std::function<int()>& topIndex,
                                         int index, double velocity, int boundSeconds)
{
    // Flickable caps a flick at this property, so a velocity above the old cap would be cut down
    // to it.
    view->setProperty("maximumFlickVelocity", velocity);
    std::vector<double> frames;
    QElapsedTimer clock;
    clock.start();
    qint64 lastSwap = -1;
    const QMetaObject::Connection counting = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] {
        const qint64 now = clock.nsecsElapsed();
        const bool moving = view->property("moving").toBool();
        // A gap needs two swaps in a row with the view moving. Swaps at 100 and 116 ms moving, 140
        // at rest and 900 moving give one frame of 16 ms: the swap at rest sets lastSwap to -1,
        // which drops the wait.
        if (moving && lastSwap >= 0)
            frames.push_back(double(now - lastSwap) / 1e6);
        lastSwap = moving ? now : -1;
    });
    // Flicked again whenever the view comes to rest (at the end of what is
    // loaded so far, until the next page is in), in the window's own loop.
    QEventLoop loop;
    QTimer flicker;
    bool through = false;
    QObject::connect(&flicker, &QTimer::timeout, [&] {
        if (topIndex() >= index) {
            through = true;
            loop.quit();
        } else if (!view->property("flicking").toBool()) {
            QMetaObject::invokeMethod(view, "flick", Q_ARG(qreal, 0.0), Q_ARG(qreal, -velocity));
        }
    });
    QTimer::singleShot(boundSeconds * 1000, &loop, &QEventLoop::quit);
    StallProbe probe;
    const qint64 began = clock.nsecsElapsed();
    flicker.start(20);
    loop.exec();
    flicker.stop();
    // The lambda refers to locals of this call while the window lives on, so a later swap would
    // write to variables that are gone.
    QObject::disconnect(counting);
    // A list already at the index gets there without a moving frame; the percentile below needs at
    // least one.
    if (!through || frames.empty())
        return std::nullopt;
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    FlickFigures figures;
    figures.frames = frames.size();
    // Nearest rank: 50 frames give ceil(47.5) - 1 = 47, the 48th smallest.
    figures.p95FrameMs = sorted[std::min(sorted.size() - 1, size_t(std::ceil(0.95 * double(sorted.size()))) - 1)];
    figures.worstFrameMs = sorted.back();
    figures.longestStallMs = probe.longestMs();
    // Wall time, rests between flicks included, so it can exceed the sum of the frames.
    figures.seconds = double(clock.nsecsElapsed() - began) / 1e9;
    figures.stallRunQueueMs = probe.longestRunQueueMs();
    figures.stallOwnMs = probe.longestOwnMs();
    return figures;
}

QByteArray flickFiguresLine(const FlickFigures& figures)
{
    return QByteArray::number(qulonglong(figures.frames)) + ' ' + QByteArray::number(figures.p95FrameMs, 'f', 2) + ' '
           + QByteArray::number(figures.worstFrameMs, 'f', 2) + ' '
           + QByteArray::number(figures.longestStallMs, 'f', 2) + ' ' + QByteArray::number(figures.seconds, 'f', 2)
           + ' ' + QByteArray::number(figures.stallRunQueueMs, 'f', 2) + ' '
           + QByteArray::number(figures.stallOwnMs, 'f', 2);
}

void runFlickChild(benchmark::State& state, const char* childFlag, int boundSeconds)
{
    // Static, so one Xvfb serves all calls in this process.
    static test::XvfbDisplay display;
    if (!display.isUp()) {
        state.SkipWithError("Xvfb is not available");
        return;
    }
    for (auto _ : state) {
        const std::optional<QByteArrayList> figures =
            runXvfbChild(display, {QString::fromLatin1(childFlag)}, boundSeconds * 1000);
        if (!figures) {
            state.SkipWithError("the window did not run");
            return;
        }
        if (figures->size() != 7) {
            state.SkipWithError("the window printed no figures");
            return;
        }
        const QByteArrayList& words = *figures;
        state.counters["frames"] = words.at(0).toDouble();
        state.counters["p95_frame_ms"] = words.at(1).toDouble();
        state.counters["worst_frame_ms"] = words.at(2).toDouble();
        state.counters["longest_stall_ms"] = words.at(3).toDouble();
        state.counters["flick_s"] = words.at(4).toDouble();
        state.counters["longest_stall_ms_runqueue"] = words.at(5).toDouble();
        state.counters["longest_stall_ms_own"] = words.at(6).toDouble();
    }
}

} // namespace vantelo::bench
