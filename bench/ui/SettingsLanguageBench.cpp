#include "bench/support/BenchRigs.h"
#include "core/bus/AppEventBus.h"
#include "core/settings/SettingsSections.h"
#include "core/text/Localization.h"
#include "server/registry/ServerRegistry.h"
#include "ui/settings/SettingsPageServices.h"
#include "ui/theme/LanguageFontWarmup.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace vantelo;
using namespace vantelo::bench;

namespace {

void useLanguage(AppLanguage language)
{
    Localization::instance().setLanguageSource([language] { return language; });
    Localization::instance().refresh();
}

// The settings root, five sub-pages kept on the stack and the sleep-timer
// dialog open, then the language switched between English and `other`: the
// switch's own time (every text re-set) and the UI thread's longest stall
// until the next frame is drawn. As the application does when the language
// choice opens, the window's fonts are warmed first unless `warm` is false; a
// first switch is a first only in a process of its own (run one benchmark
// per process for those counters).
void switchLanguageOverSettingsPages(benchmark::State& state, AppLanguage other, bool warm)
{
    SettingsSections settings;
#define VANTELO_BENCH_SECTION_DEFAULTS(Record, name) settings.name.set(Record{});
    VANTELO_CORE_SETTINGS_SECTIONS(VANTELO_BENCH_SECTION_DEFAULTS)
#undef VANTELO_BENCH_SECTION_DEFAULTS
    ServerRegistry registry;
    test::QmlScreen screen(QSize(1000, 700));
    SettingsPageServices services(settings, screen.router(), screen.bus(), screen.tvMode(), registry,
                                  []() -> SleepTimer* { return nullptr; });
    screen.services().setSettingsServices(&services);
    screen.pageShell().loginOverlay()->close();
    useLanguage(AppLanguage::en);
    if (!screen.loadData(R"(
            import QtQuick
            import Vantelo
            Item {
                RouterView { anchors.fill: parent; router: AppServices.router }
                PanelLayer { controller: AppServices.pageShell.panels; anchors.fill: parent }
                Component { id: sleepDialog; SleepTimerDialog {} }
                function openDialog() { AppServices.pageShell.sleepTimer.showSleepTimerDialog(sleepDialog, false) }
            })")) {
        state.SkipWithError(screen.errors().toStdString().c_str());
        return;
    }
    screen.router().go(QStringLiteral("/settings"));
    for (const char* page : {"/settings/personalization", "/settings/theme", "/settings/theme/custom_background",
                             "/settings/gesture", "/settings/helps"})
        screen.router().push(QString::fromLatin1(page));
    QMetaObject::invokeMethod(screen.root(), "openDialog");
    screen.grab();
    if (warm) {
        LanguageFontWarmup warmup(screen.window().contentItem());
        StallProbe probe;
        QElapsedTimer clock;
        clock.start();
        warmup.request();
        // Its turns advance with the frames that draw them.
        while (warmup.busy()) {
            screen.grab();
            test::drainEvents();
        }
        state.counters["warmup_ms"] = double(clock.nsecsElapsed()) / 1e6;
        state.counters["warmup_stall_ms"] = probe.longest().ms;
        state.counters["warmup_fonts"] = double(warmup.warmedFonts().size());
    }
    StallProbe::Stall worst;
    std::vector<double> switches;
    double firstFrameMs = 0;
    bool toOther = false;
    for (auto _ : state) {
        toOther = !toOther;
        StallProbe probe;
        QElapsedTimer clock;
        clock.start();
        useLanguage(toOther ? other : AppLanguage::en);
        switches.push_back(double(clock.nsecsElapsed()) / 1e6);
        screen.grab();
        if (switches.size() == 1)
            firstFrameMs = double(clock.nsecsElapsed()) / 1e6;
        const StallProbe::Stall stall = probe.longest();
        if (stall.ms > worst.ms)
            worst = stall;
    }
    // The first switch into each language also loads its catalogue and
    // fonts; the later ones show what a user switching back and forth sees.
    state.counters[other == AppLanguage::es ? "first_es_ms" : "first_zh_ms"] = switches.empty() ? 0 : switches.front();
    // The first switch and the frame that shows it (the new glyphs drawn).
    state.counters["first_frame_ms"] = firstFrameMs;
    state.counters["first_en_ms"] = switches.size() < 2 ? 0 : switches[1];
    state.counters["later_worst_ms"] =
        switches.size() < 3 ? 0 : *std::max_element(switches.begin() + 2, switches.end());
    std::sort(switches.begin(), switches.end());
    state.counters["median_ms"] = switches.empty() ? 0 : switches[switches.size() / 2];
    state.counters["stall_ms"] = worst.ms;
    state.counters["stall_own_ms"] = worst.ownMs;
    screen.services().setSettingsServices(nullptr);
    useLanguage(AppLanguage::system);
}

void BM_SwitchLanguageOverSettingsPages(benchmark::State& state)
{
    switchLanguageOverSettingsPages(state, AppLanguage::zhHant, true);
}
BENCHMARK(BM_SwitchLanguageOverSettingsPages)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same without the warm-up: what the first switch costs when it loads
// the fonts itself.
void BM_SwitchLanguageOverSettingsPagesCold(benchmark::State& state)
{
    switchLanguageOverSettingsPages(state, AppLanguage::zhHant, false);
}
BENCHMARK(BM_SwitchLanguageOverSettingsPagesCold)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SwitchLanguageToSimplifiedChinese(benchmark::State& state)
{
    switchLanguageOverSettingsPages(state, AppLanguage::zhCn, true);
}
BENCHMARK(BM_SwitchLanguageToSimplifiedChinese)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SwitchLanguageToSpanish(benchmark::State& state)
{
    switchLanguageOverSettingsPages(state, AppLanguage::es, true);
}
BENCHMARK(BM_SwitchLanguageToSpanish)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
