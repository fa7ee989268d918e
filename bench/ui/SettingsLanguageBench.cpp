#include "bench/support/BenchRigs.h"
#include "core/bus/AppEventBus.h"
#include "core/settings/SettingsSections.h"
#include "core/text/Localization.h"
#include "server/registry/ServerRegistry.h"
#include "ui/settings/SettingsPageServices.h"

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
// dialog open, then the language switched between English and Traditional
// Chinese: the switch's own time (every text re-set) and the UI thread's
// longest stall until the next frame is drawn.
void BM_SwitchLanguageOverSettingsPages(benchmark::State& state)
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
    StallProbe::Stall worst;
    std::vector<double> switches;
    bool chinese = false;
    for (auto _ : state) {
        chinese = !chinese;
        StallProbe probe;
        QElapsedTimer clock;
        clock.start();
        useLanguage(chinese ? AppLanguage::zhHant : AppLanguage::en);
        switches.push_back(double(clock.nsecsElapsed()) / 1e6);
        screen.grab();
        const StallProbe::Stall stall = probe.longest();
        if (stall.ms > worst.ms)
            worst = stall;
    }
    // The first switch into each language also loads its catalogue and
    // fonts; the later ones show what a user switching back and forth sees.
    state.counters["first_zh_ms"] = switches.empty() ? 0 : switches.front();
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
BENCHMARK(BM_SwitchLanguageOverSettingsPages)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
