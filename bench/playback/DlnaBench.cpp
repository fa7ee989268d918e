#include "server/dlna/RsDlna.h"

#include "support/EventLoop.h"
#include "support/fakes/FakeRenderer.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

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

