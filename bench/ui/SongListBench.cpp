#include "bench/library/LibraryOpsRig.h"
#include "bench/store/BenchLibrary.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/TransformSettings.h"
#include "library/lists/SongListSource.h"
#include "store/db/LibraryDatabase.h"
#include "ui/songs/SongListPageBase.h"

#include <QCoroTask>
#include <benchmark/benchmark.h>

using namespace vantelo;
using namespace vantelo::bench;

namespace {

// The song lists read the stored sort orders and transfer settings.
void loadListSettings(SettingsSections& settings)
{
    settings.sortType.set(SortTypeSettings{});
    settings.transform.set(TransformSettings{});
}

SongListSource allSongs()
{
    SongListPageInfo info;
    info.type = QStringLiteral("all_music");
    info.pageTitle = QStringLiteral("All");
    return SongListSource(info);
}

// Opening the "all songs" list of 100,000 stored songs: the model made, its
// first page of 100 and the total count read. Compare BM_BareSongsPage.
void BM_OpenSongList(benchmark::State& state)
{
    LibraryOps& library = ops();
    library.record->directMode = false;
    SettingsSections settings;
    loadListSettings(settings);
    AppEventBus bus;
    for (auto _ : state) {
        SongListPageBase list(library.registry, fullLibrary(), settings, allSongs(), bus);
        QCoro::waitFor(list.loadNextPage());
        if (list.rowCount() != 100 || list.total() != 100000)
            state.SkipWithError("the first page did not arrive whole");
    }
}
BENCHMARK(BM_OpenSongList)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a view asks of 100 loaded rows: every role of every row.
void BM_SongListDataOf100Rows(benchmark::State& state)
{
    LibraryOps& library = ops();
    library.record->directMode = false;
    SettingsSections settings;
    loadListSettings(settings);
    AppEventBus bus;
    SongListPageBase list(library.registry, fullLibrary(), settings, allSongs(), bus);
    QCoro::waitFor(list.loadNextPage());
    const QList<int> roles = list.roleNames().keys();
    for (auto _ : state) {
        for (int row = 0; row < list.rowCount(); ++row) {
            const QModelIndex index = list.index(row);
            for (const int role : roles)
                benchmark::DoNotOptimize(list.data(index, role));
        }
    }
    state.counters["roles"] = double(roles.size());
}
BENCHMARK(BM_SongListDataOf100Rows)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
