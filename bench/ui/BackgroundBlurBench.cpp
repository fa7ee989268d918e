#include "bench/support/BenchRigs.h"
#include "ui/settings/BackgroundImageFiles.h"

#include "EventLoop.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vantelo;
using namespace vantelo::bench;

namespace {

// A 6000 x 4000 JPEG (24 MP) of gradients, written once.
QString twentyFourMegapixelJpeg(const QTemporaryDir& dir)
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 6000, 4000);
    gradient.setColorAt(0, QColor(0x20, 0x40, 0x80));
    gradient.setColorAt(1, QColor(0xE0, 0x90, 0x30));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    const QString path = QDir(dir.path()).filePath(QStringLiteral("source.jpg"));
    image.save(path, "JPEG", 90);
    return path;
}

// The custom background's import of a 24 MP JPEG, then its preview at level
// 50, each on the worker as the page runs them: time to the preview and the
// UI thread's longest stall meanwhile.
void BM_ImportAndBlurBackground(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString source = twentyFourMegapixelJpeg(dir);
    StallProbe::Stall worst;
    double previewMs = 0;
    qint64 run = 0;
    for (auto _ : state) {
        StallProbe probe;
        QElapsedTimer clock;
        clock.start();
        const QString imported = test::awaitTask(importBackgroundImage(source, dir.path(), ++run));
        const qint64 importNs = clock.nsecsElapsed();
        const QString blurred = test::awaitTask(blurBackgroundImage(imported, 50));
        previewMs = std::max(previewMs, double(clock.nsecsElapsed() - importNs) / 1e6);
        if (imported.isEmpty() || blurred.isEmpty())
            state.SkipWithError("the picture was not imported or blurred");
        const StallProbe::Stall stall = probe.longest();
        if (stall.ms > worst.ms)
            worst = stall;
    }
    state.counters["preview_ms"] = previewMs;
    state.counters["stall_ms"] = worst.ms;
    state.counters["stall_own_ms"] = worst.ownMs;
}
BENCHMARK(BM_ImportAndBlurBackground)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
