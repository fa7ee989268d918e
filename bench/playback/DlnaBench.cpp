#include "core/time/Delay.h"
#include "server/dlna/RsDlna.h"
#include "server/dlna/RsRender.h"

#include "bench/support/BenchRigs.h"
#include "support/EventLoop.h"
#include "support/FakeHttpServer.h"
#include "support/fakes/FakeRenderer.h"

#include <QElapsedTimer>
#include <QThread>
#include <benchmark/benchmark.h>
#include <ctime>

using namespace vantelo;

// Renderer discovery against loopback fake renderers:
//   DlnaSearch/TwentyRenderers  dlnaSearch(3) while 20 renderers answer spread
//                               over 2 s and one of them never answers its
//                               description request; wall time and renderers
//                               found (the hanging one is left out)

namespace dlna_bench {

void TwentyRenderers(benchmark::State& state)
{
    constexpr int kRenderers = 20;
    constexpr int kHanging = 7;
    std::vector<std::unique_ptr<test::FakeRenderer>> renderers;
    DlnaSearchOptions options;
    options.multicast = false;
    for (int i = 0; i < kRenderers; ++i) {
        test::FakeRenderer::Options fake;
        fake.udn = QStringLiteral("uuid:bench-renderer-%1").arg(i);
        fake.name = QStringLiteral("Renderer %1").arg(i);
        fake.answerDelay = std::chrono::milliseconds(i * 2000 / kRenderers);
        fake.hangDescription = i == kHanging;
        renderers.push_back(std::make_unique<test::FakeRenderer>(fake));
        options.unicastTargets.append({QHostAddress::LocalHost, renderers.back()->ssdpPort()});
    }
    qsizetype found = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        RsDlna dlna(options);
        QElapsedTimer timer;
        timer.start();
        bool done = false;
        RendererMap result;
        // No captures: the closure is gone while the search runs.
        [](RsDlna& control, RendererMap& into, bool& over) -> QCoro::Task<> {
            into = co_await control.dlnaSearch(3);
            over = true;
        }(dlna, result, done);
        test::waitUntil([&] { return done; }, 20000);
        wallSeconds = timer.nsecsElapsed() / 1e9;
        found = result.size();
        state.SetIterationTime(wallSeconds);
    }
    state.counters["found"] = double(found);
    state.counters["wall_s"] = wallSeconds;
}

BENCHMARK(TwentyRenderers)->Name("DlnaSearch/TwentyRenderers")->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace dlna_bench

// Casting to a renderer (on a thread of its own, with the song's server):
//   DlnaCast/PositionPolls  60 s of the renderer back end's position poll, one
//                           at a time about once a second, after handing over
//                           and starting a song: polls made, connections the
//                           renderer accepted, the main thread's CPU time per
//                           poll (mean over the first 30 s, an upper bound of
//                           the median) and the longest stall of the main loop
//                           in the last 30 s (1 ms probe)

namespace dlna_bench {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct RendererThread {
    QThread thread;
    QObject anchor;
    std::unique_ptr<test::FakeRenderer> renderer;
    std::unique_ptr<test::FakeHttpServer> songs;
    quint16 ssdpPort = 0;
    QString songUrl;

    RendererThread()
    {
        thread.start();
        anchor.moveToThread(&thread);
        QMetaObject::invokeMethod(
            &anchor,
            [this] {
                renderer = std::make_unique<test::FakeRenderer>();
                songs = std::make_unique<test::FakeHttpServer>();
                songs->route("GET", QStringLiteral("/song"), test::FakeReply::bytes(QByteArray(1 << 20, 'a'), "audio/mpeg"));
                ssdpPort = renderer->ssdpPort();
                songUrl = songs->url(QStringLiteral("/song"));
            },
            Qt::BlockingQueuedConnection);
    }
    ~RendererThread()
    {
        QMetaObject::invokeMethod(
            &anchor, [this] { renderer.reset(); songs.reset(); }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    int connections()
    {
        int count = 0;
        QMetaObject::invokeMethod(
            &anchor, [&] { count = renderer->http().connections(); }, Qt::BlockingQueuedConnection);
        return count;
    }
};

struct PollRun {
    int polls = 0;
    bool failed = false;
    bool over = false;
};

// The back end's position poll: one request at a time, the next one a second
// after the last began.
QCoro::Task<> pollFor(std::shared_ptr<RsRender> render, std::chrono::milliseconds length, PollRun& run)
{
    QElapsedTimer elapsed;
    elapsed.start();
    try {
        while (elapsed.elapsed() < length.count()) {
            const qint64 began = elapsed.elapsed();
            const RsPositionInfo info = co_await render->renderPositionInfo();
            (void)info;
            ++run.polls;
            const qint64 wait = std::max<qint64>(0, 1000 - (elapsed.elapsed() - began));
            co_await delayFor(std::chrono::milliseconds(wait));
        }
    } catch (const std::exception&) {
        run.failed = true;
    }
    run.over = true;
}

QCoro::Task<> startCast(std::shared_ptr<RsRender> render, QString uri, bool& started)
{
    RsMediaInfo media;
    media.id = QStringLiteral("song-1");
    media.uri = uri;
    media.title = QStringLiteral("Bench");
    media.mediaType = RsMediaType::audio;
    co_await render->renderSetMedia(media);
    co_await render->renderPlay();
    started = true;
}

void PositionPolls(benchmark::State& state)
{
    RendererThread rig;
    DlnaSearchOptions options;
    options.multicast = false;
    options.unicastTargets.append({QHostAddress::LocalHost, rig.ssdpPort});
    RsDlna dlna(options);
    RendererMap found;
    bool searched = false;
    [](RsDlna& control, RendererMap& into, bool& over) -> QCoro::Task<> {
        into = co_await control.dlnaSearch(3);
        over = true;
    }(dlna, found, searched);
    test::waitUntil([&] { return searched; }, 20000);
    if (found.size() != 1) {
        state.SkipWithError("the renderer was not found");
        return;
    }
    const std::shared_ptr<RsRender> render = found.first();
    bool started = false;
    startCast(render, rig.songUrl, started);
    test::waitUntil([&] { return started; }, 10000);
    const int connectionsBefore = rig.connections();

    double cpuPerPollMs = 0;
    double stallMs = 0;
    int polls = 0;
    for (auto _ : state) {
        PollRun first;
        const double cpuStart = threadCpuMs();
        pollFor(render, std::chrono::seconds(30), first);
        test::waitUntil([&] { return first.over; }, 40000);
        cpuPerPollMs = first.polls > 0 ? (threadCpuMs() - cpuStart) / first.polls : 0;

        PollRun second;
        {
            bench::StallProbe probe;
            pollFor(render, std::chrono::seconds(30), second);
            test::waitUntil([&] { return second.over; }, 40000);
            stallMs = probe.longestMs();
        }
        polls = first.polls + second.polls;
        if (first.failed || second.failed)
            state.SkipWithError("a position poll failed");
    }
    state.counters["polls"] = polls;
    state.counters["connections"] = rig.connections() - connectionsBefore;
    state.counters["cpu_per_poll_ms"] = cpuPerPollMs;
    state.counters["longest_stall_ms"] = stallMs;
}

BENCHMARK(PositionPolls)->Name("DlnaCast/PositionPolls")->Iterations(1)->Unit(benchmark::kSecond);

} // namespace dlna_bench
