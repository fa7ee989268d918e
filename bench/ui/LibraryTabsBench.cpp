// The television Libraries tab over the benchmark library, offscreen: each
// of its six pages made once (untimed), then a switch to another page until
// it is drawn. The library's size is benchSongCount() (VANTELO_BENCH_SONGS).
#include "bench/library/LibraryOpsRig.h"
#include "bench/store/BenchLibrary.h"
#include "bench/support/BenchRigs.h"
#include "core/bus/AppEventBus.h"
#include "core/settings/DataFetchSettings.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/TransformSettings.h"
#include "ui/widgets/songlist/SongListPageBase.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <benchmark/benchmark.h>

using namespace vantelo;
using namespace vantelo::bench;

namespace {

constexpr int kTabsBoundMs = 10'000;

// A switch to the next page, all made before: it asks the library nothing,
// so it costs one frame.
void BM_LibraryTabsSwitch(benchmark::State& state)
{
    ops().record->directMode = false;
    SettingsSections settings;
    settings.sortType.set(SortTypeSettings{});
    settings.transform.set(TransformSettings{});
    settings.playMode.set(PlayModeSettings{});
    settings.player.set(PlayerSettings{});
    settings.dataFetch.set(DataFetchSettings{});
    AppEventBus bus;
    SongsPageServices services(ops().registry, fullLibrary(), settings, bus, [] { return nullptr; }, SongListPlayer{});
    test::QmlScreen screen(QSize(1280, 720));
    screen.tvMode().setActive(true);
    screen.services().setSongsPageServices(&services);
    if (!screen.loadData("import QtQuick\nimport Vantelo\nLibraryTabs { shown: true }")) {
        state.SkipWithError("the library tabs did not load");
        return;
    }
    QObject* tabs = screen.root()->property("tabsState").value<QObject*>();
    // Each page made and settled once. A song list without rows in this
    // library (the folder page: the rig's songs have no paths) is waited for
    // only up to the bound, and counted apart so its wait is not read as cost.
    QElapsedTimer making;
    double makeMs = 0;
    int emptyLists = 0;
    for (int index = 0; index < 6; ++index) {
        making.start();
        tabs->setProperty("currentIndex", index);
        screen.grab();
        QQuickItem* holder = screen.items(QStringLiteral("tvLibraryPage")).value(index);
        auto* page = holder ? holder->property("page").value<QQuickItem*>() : nullptr;
        bool filled = true;
        if (auto* list = qobject_cast<SongListPageBase*>(page ? page->property("list").value<QObject*>() : nullptr))
            filled = test::waitUntil([&] { return !list->listLoading() && list->rowCount() > 0; }, kTabsBoundMs);
        test::drainEvents();
        screen.grab();
        if (filled)
            makeMs += double(making.elapsed());
        else
            ++emptyLists;
    }
    int index = 0;
    for (auto _ : state) {
        index = (index + 1) % 6;
        tabs->setProperty("currentIndex", index);
        screen.grab();
    }
    state.counters["songs"] = benchSongCount();
    state.counters["make_filled_ms"] = makeMs;
    state.counters["empty_lists"] = emptyLists;
}
BENCHMARK(BM_LibraryTabsSwitch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);

} // namespace
