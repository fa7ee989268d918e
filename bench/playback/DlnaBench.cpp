#include "playback/dlna/CastMediaSource.h"
#include "playback/dlna/DlnaPlayer.h"
#include "playback/player/AudioSession.h"
#include "server/dlna/RsDlna.h"
#include "server/dlna/RsRender.h"

#include "support/EventLoop.h"
#include "support/FakeClock.h"
#include "support/RunningTask.h"
#include "support/fakes/FakeRenderer.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <array>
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


// Casting: 60 s of the renderer back end's own position poll, the fake clock
// moving a second at a time, against a renderer on a thread of its own (its
// work is not the main thread's). The renderer starts an item of its own
// and the poll is started by hand, so only the position poll runs (no state
// poll, no renewal):
//   DlnaCast/PositionPolls  polls made (each second waits for its one poll
//                           to end); requests the renderer received for them;
//                           connections it accepted meanwhile; the main
//                           thread's CPU time per poll (median, max: timer,
//                           request, reply, parsing, position event) and its
//                           longest single turn of the event loop (CPU ms,
//                           the bound of a stall)

namespace dlna_bench {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

class RendererThread {
public:
    RendererThread()
    {
        m_thread.start();
        m_anchor.moveToThread(&m_thread);
        on([this] { m_renderer = std::make_unique<test::FakeRenderer>(); });
    }
    ~RendererThread()
    {
        on([this] { m_renderer.reset(); });
        m_thread.quit();
        m_thread.wait();
    }
    // Runs `work` with the renderer on its thread and hands back the result.
    template<typename Work>
    auto with(Work work)
    {
        decltype(work(*m_renderer)) result{};
        on([&] { result = work(*m_renderer); });
        return result;
    }

private:
    template<typename Work>
    void on(Work work)
    {
        QMetaObject::invokeMethod(&m_anchor, work, Qt::BlockingQueuedConnection);
    }
    QThread m_thread;
    QObject m_anchor;
    std::unique_ptr<test::FakeRenderer> m_renderer;
};

class NoMedia : public CastMediaSource {
public:
    bool open(const QHostAddress&) override { return true; }
    void close() override {}
    QCoro::Task<CastMedia> mediaFor(QueueSong) override { co_return CastMedia{}; }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void PositionPolls(benchmark::State& state)
{
    using namespace std::chrono_literals;
    test::ScopedFakeClock clock;
    RendererThread rig;
    DlnaSearchOptions options;
    options.multicast = false;
    options.unicastTargets.append({QHostAddress::LocalHost, rig.with([](test::FakeRenderer& r) { return r.ssdpPort(); })});

    DesktopAudioSession session;
    NoMedia media;
    DlnaPlayer player(std::make_shared<RsDlna>(options), media, session, {});
    int positions = 0;
    player.events().listen(&player, [&](const PlayerEvent& event) {
        if (event.type == PlayerEventType::position)
            ++positions;
    });

    test::RunningTask<QList<OutputDevice>> search(player.searchDevices());
    test::waitUntil([] { return false; }, 200); // the answers on the wire
    for (int step = 0; step < 200 && !search.done(); ++step) {
        clock->advance(25ms);
        test::waitUntil([] { return false; }, 5);
    }
    if (!search.done() || search.failed() || search.result().size() != 1) {
        state.SkipWithError("the renderer was not found");
        return;
    }
    test::awaitTask(player.activate(search.result().first()));
    rig.with([](test::FakeRenderer& r) {
        r.playForeign(QStringLiteral("http://127.0.0.1:9/bench"), QString());
        return 0;
    });
    test::waitUntil([] { return false; }, 200); // the renderer's events settle

    // The first poll; each later one runs from the back end's own timer.
    [](QCoro::Task<> poll) -> QCoro::Task<> { co_await std::move(poll); }(player.pollRendererPosition());
    if (!test::waitUntil([&] { return positions == 1; }, 5000)) {
        state.SkipWithError("the first poll never ended");
        return;
    }
    auto control = [](test::FakeRenderer& r) {
        return std::array<int, 2>{int(r.soapCalls(QStringLiteral("GetPositionInfo")).size()), r.http().connections()};
    };
    const std::array<int, 2> before = rig.with(control);

    constexpr int kSeconds = 60;
    std::vector<double> cpuPerPoll;
    double longestTurn = 0;
    for (auto _ : state) {
        for (int second = 0; second < kSeconds; ++second) {
            const int ended = positions;
            const double started = threadCpuMs();
            clock->advance(1s);
            QDeadlineTimer deadline(5000);
            while (positions == ended && !deadline.hasExpired()) {
                const double turn = threadCpuMs();
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
                longestTurn = std::max(longestTurn, threadCpuMs() - turn);
            }
            if (positions == ended) {
                state.SkipWithError("a poll never ended");
                return;
            }
            cpuPerPoll.push_back(threadCpuMs() - started);
        }
    }
    const std::array<int, 2> after = rig.with(control);
    state.counters["polls"] = double(cpuPerPoll.size());
    state.counters["requests"] = double(after[0] - before[0]);
    state.counters["connections"] = double(after[1] - before[1]);
    state.counters["cpu_ms_median"] = median(cpuPerPoll);
    state.counters["cpu_ms_max"] = *std::max_element(cpuPerPoll.begin(), cpuPerPoll.end());
    state.counters["longest_turn_ms"] = longestTurn;
}

BENCHMARK(PositionPolls)->Name("DlnaCast/PositionPolls")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace dlna_bench


// Casting: a song change while the renderer plays, the renderer on a thread
// of its own:
//   DlnaCast/SongChange  for each of 8 song changes the time from the
//                        controller's announcement of the new song to the
//                        renderer's first request of its stream (median),
//                        against the same renderer driven by hand with the
//                        fewest SOAP calls that move it (Stop,
//                        SetAVTransportURI, Play) in the same run; their
//                        ratio; SetAVTransportURI calls per change

namespace dlna_bench {

// Serves every song from a loopback server and notes when each is first asked for.
class TimedMedia : public CastMediaSource {
public:
    TimedMedia()
    {
        m_clock.start();
        server.setFallback([this](const test::RecordedRequest& request) {
            const QString key = request.path.section(u'/', -1);
            if (!firstRequestNs.contains(key))
                firstRequestNs.insert(key, m_clock.nsecsElapsed());
            return test::FakeReply::bytes(QByteArray(64 * 1024, 'a'), "audio/wav");
        });
    }
    bool open(const QHostAddress&) override { return true; }
    void close() override {}
    QCoro::Task<CastMedia> mediaFor(QueueSong song) override
    {
        co_return CastMedia{uriOf(song.rowId.text()), std::nullopt, QStringLiteral("audio/wav")};
    }
    QString uriOf(const QString& key) const { return server.url(QStringLiteral("/id/") + key); }
    qint64 now() const { return m_clock.nsecsElapsed(); }

    test::FakeHttpServer server;
    QHash<QString, qint64> firstRequestNs;

private:
    QElapsedTimer m_clock;
};

QueueSong benchSong(const QString& rowId)
{
    QueueSong song;
    song.rowId = RowKey(rowId);
    song.title = rowId;
    return song;
}

void SongChange(benchmark::State& state)
{
    using namespace std::chrono_literals;
    constexpr int kChanges = 8;
    test::ScopedFakeClock clock;
    RendererThread rig;
    DlnaSearchOptions options;
    options.multicast = false;
    options.unicastTargets.append({QHostAddress::LocalHost, rig.with([](test::FakeRenderer& r) { return r.ssdpPort(); })});
    const auto finishSearch = [&](auto& running) {
        test::waitUntil([] { return false; }, 200);
        for (int step = 0; step < 200 && !running.done(); ++step) {
            clock->advance(25ms);
            test::waitUntil([] { return false; }, 5);
        }
        return running.done() && !running.failed();
    };
    const auto handovers = [&] {
        return rig.with([](test::FakeRenderer& r) { return int(r.soapCalls(QStringLiteral("SetAVTransportURI")).size()); });
    };

    DesktopAudioSession session;
    TimedMedia media;
    DlnaPlayer player(std::make_shared<RsDlna>(options), media, session, {});
    test::RunningTask<QList<OutputDevice>> search(player.searchDevices());
    if (!finishSearch(search) || search.result().size() != 1) {
        state.SkipWithError("the renderer was not found");
        return;
    }
    test::awaitTask(player.activate(search.result().first()));
    player.setEntry(benchSong(QStringLiteral("cast-start")));
    test::awaitTask(player.play());
    if (!test::waitUntil([&] { return player.isPlaying() && player.backgroundWork() == 0; }, 5000)) {
        state.SkipWithError("the first song never played");
        return;
    }

    std::vector<double> castMs;
    std::vector<double> directMs;
    int castHandovers = 0;
    for (auto _ : state) {
        const int before = handovers();
        for (int i = 0; i < kChanges; ++i) {
            const QueueSong song = benchSong(QStringLiteral("cast-%1").arg(i));
            const qint64 started = media.now();
            player.setEntry(song);
            player.entryAnnounced(song);
            if (!test::waitUntil([&] { return media.firstRequestNs.contains(song.rowId.text()); }, 5000)) {
                state.SkipWithError("the renderer never asked for the new song");
                return;
            }
            castMs.push_back(double(media.firstRequestNs.value(song.rowId.text()) - started) / 1e6);
            test::waitUntil([&] { return player.isPlaying() && player.backgroundWork() == 0; }, 5000);
        }
        castHandovers = handovers() - before;
    }
    test::awaitTask(player.deactivate());

    // The same renderer by hand, through a control point of its own.
    RsDlna direct(options);
    test::RunningTask<RendererMap> found(direct.dlnaSearch(3));
    if (!finishSearch(found) || found.result().size() != 1) {
        state.SkipWithError("the renderer was not found again");
        return;
    }
    const std::shared_ptr<RsRender> render = found.result().first();
    for (int i = 0; i < kChanges; ++i) {
        RsMediaInfo item;
        item.id = QStringLiteral("direct-%1").arg(i);
        item.uri = media.uriOf(*item.id);
        item.title = *item.id;
        item.mimeType = QStringLiteral("audio/wav");
        const qint64 started = media.now();
        test::RunningTask<bool> moved([](std::shared_ptr<RsRender> r, RsMediaInfo next) -> QCoro::Task<bool> {
            co_await r->renderStop();
            co_await r->renderSetMedia(next);
            co_await r->renderPlay();
            co_return true;
        }(render, item));
        if (!test::waitUntil([&] { return media.firstRequestNs.contains(*item.id) && moved.done(); }, 5000)) {
            state.SkipWithError("the renderer never asked for the song sent by hand");
            return;
        }
        directMs.push_back(double(media.firstRequestNs.value(*item.id) - started) / 1e6);
    }
    const double cast = median(castMs);
    const double byHand = median(directMs);
    state.counters["cast_ms_median"] = cast;
    state.counters["direct_ms_median"] = byHand;
    state.counters["ratio"] = byHand > 0 ? cast / byHand : 0;
    state.counters["uri_per_change"] = double(castHandovers) / kChanges;
}

BENCHMARK(SongChange)->Name("DlnaCast/SongChange")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace dlna_bench
