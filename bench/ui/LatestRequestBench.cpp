// The latest-request page opened over a 5 MiB reply of the custom lyric
// interface (captured from a real exchange on loopback): the UI thread's
// longest stall from the push of the page until its first frame is drawn.
#include "bench/support/BenchRigs.h"
#include "core/bus/AppEventBus.h"
#include "core/settings/SettingsSections.h"
#include "server/http/CustomApiCapture.h"
#include "server/http/CustomApiExchange.h"
#include "server/http/HttpClient.h"
#include "server/registry/ServerRegistry.h"
#include "ui/settings/SettingsPageServices.h"

#include "EventLoop.h"
#include "FakeHttpServer.h"
#include "QmlScreen.h"

#include <benchmark/benchmark.h>

using namespace vantelo;
using namespace vantelo::bench;

namespace {

// A 5 MiB LRC text: timed lines until the size is reached.
QByteArray largeLyricReply()
{
    QByteArray body;
    // The size is tested before each line, so the last one may run past 5 MiB. A line is at most
    // 49 bytes here, which the 64 spare bytes cover without a reallocation.
    body.reserve(5 * 1024 * 1024 + 64);
    for (int line = 0; body.size() < 5 * 1024 * 1024; ++line)
        body += QStringLiteral("[%1:%2.00]A line of the long song, number %3\n")
                    .arg(line / 60 % 100, 2, 10, QLatin1Char('0'))
                    .arg(line % 60, 2, 10, QLatin1Char('0'))
                    .arg(line)
                    .toUtf8();
    return body;
}

void BM_OpenLatestRequestOverALargeReply(benchmark::State& state)
{
    SettingsSections settings;
#define VANTELO_BENCH_SECTION_DEFAULTS(Record, name) settings.name.set(Record{});
    VANTELO_CORE_SETTINGS_SECTIONS(VANTELO_BENCH_SECTION_DEFAULTS)
#undef VANTELO_BENCH_SECTION_DEFAULTS
    test::FakeHttpServer server;
    server.route("GET", QStringLiteral("/api/lyrics"), test::FakeReply::text(largeLyricReply()));
    // Declared before the client and the page services, which both use it, so that it is destroyed
    // after them.
    CapturedCustomApiExchange captured;
    const QString lyricUrl = server.url(QStringLiteral("/api/lyrics"));
    std::shared_ptr<HttpClient> client = HttpClient::create();
    client->addInterceptor(std::make_shared<CustomApiCapture>(captured, [lyricUrl] { return lyricUrl; }));
    test::awaitTask(client->get(QUrl(lyricUrl + QStringLiteral("?title=Long"))));
    // A missing or shortened body would make the page cheap to open and the figures meaningless.
    if (!captured.last() || captured.last()->body.size() < 5 * 1024 * 1024) {
        state.SkipWithError("the reply was not captured");
        return;
    }

    ServerRegistry registry;
    test::QmlScreen screen(QSize(1000, 700));
    SettingsPageServices services(settings, screen.router(), screen.bus(), screen.tvMode(), registry,
                                  []() -> SleepTimer* { return nullptr; });
    services.setCustomApiParts(nullptr, nullptr, &captured);
    screen.services().setSettingsServices(&services);
    screen.pageShell().loginOverlay()->close();
    if (!screen.loadData(R"(
            import QtQuick
            import Vantelo
            Item { RouterView { anchors.fill: parent; router: AppServices.router } })")) {
        state.SkipWithError(screen.errors().toStdString().c_str());
        return;
    }
    // The settings page is drawn once beforehand, so its own first frame does not count towards
    // the first opening.
    screen.router().go(QStringLiteral("/settings"));
    screen.grab();
    StallProbe::Stall worst;
    for (auto _ : state) {
        // A new probe for each opening, read before the pop, keeps the closing of the page out of
        // the stall.
        StallProbe probe;
        screen.router().push(QStringLiteral("/http_info"));
        test::waitUntil([&] { return screen.item(QStringLiteral("responseBodyText")) != nullptr; }, 60'000);
        screen.grab();
        // One more turn of the loop: the probe sees the gap the opening made.
        test::waitUntil([] { return false; }, 5);
        const StallProbe::Stall stall = probe.longest();
        if (stall.ms > worst.ms)
            worst = stall;
        // The own time is maximised apart from the stall: openings of 120 ms (own 40) and 90 ms
        // (own 70) report 120 and 70, figures of two different openings.
        worst.ownMs = std::max(worst.ownMs, stall.ownMs);
        state.PauseTiming();
        screen.router().pop();
        // The old text item has to be gone, or the wait after the next push would end at once on
        // the page being closed.
        test::waitUntil([&] { return screen.item(QStringLiteral("responseBodyText")) == nullptr; }, 60'000);
        screen.grab();
        state.ResumeTiming();
    }
    worst.report(state);
    // `services` is destroyed before `screen`, which must not keep a pointer to it.
    screen.services().setSettingsServices(nullptr);
}
// The iteration time includes the 5 ms turn at the end of each opening; the stall counters leave
// the reading to the probe.
BENCHMARK(BM_OpenLatestRequestOverALargeReply)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
