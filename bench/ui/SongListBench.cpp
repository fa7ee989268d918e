#include "bench/library/LibraryOpsRig.h"
#include "bench/store/BenchLibrary.h"
#include "bench/support/OpenAgainstBare.h"
#include "bench/support/BenchRigs.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/TransformSettings.h"
#include "library/lists/SongListSource.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/SongQueries.h"
#include "store/db/SqlStatement.h"
#include "ui/widgets/songlist/SongListPageBase.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>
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

// Opening the "all songs" list of the benchmark library (benchSongCount()):
// the model made, its first page read with the total count. Argument: the
// list's page size. Compare BM_OpenSongListAgainstBarePage.
void BM_OpenSongList(benchmark::State& state)
{
    const int pageSize = int(state.range(0));
    LibraryOps& library = ops();
    library.record->directMode = false;
    SettingsSections settings;
    loadListSettings(settings);
    SongListSource source = allSongs();
    source.pageSize = pageSize;
    AppEventBus bus;
    const qint64 songs = benchSongCount();
    for (auto _ : state) {
        SongListPageBase list(library.registry, fullLibrary(), settings, source, bus);
        QCoro::waitFor(list.loadNextPage());
        if (list.rowCount() != std::min<qint64>(pageSize, songs) || list.total() != songs)
            state.SkipWithError("the first page did not arrive whole");
    }
    state.counters["songs"] = double(songs);
}
BENCHMARK(BM_OpenSongList)->ArgName("page_size")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A write that changes nothing a list reads, but the connection's data
// version: counts remembered before are read again.
void forgetRememberedCounts()
{
    QCoro::waitFor(fullLibrary().run([](QSqlDatabase& db) {
        SqlStatement(db, QStringLiteral("create temp table if not exists bench_touch(x)")).exec();
        SqlStatement(db, QStringLiteral("insert into bench_touch values (1)")).exec();
    }));
}

// The open against its floor, taken in turns in the same run: the model made
// and its first page with the total count, against the store's query of that
// same page alone (same database, server scope, sort, page size, count
// included). Argument 1 makes every turn read the count afresh, as the first
// open after a change does; 0 lets both sides use the remembered count, as a
// list opened again does. The benchmark's time is the open's; the counters
// give the medians of both sides and their ratio.
void BM_OpenSongListAgainstBarePage(benchmark::State& state)
{
    const bool freshCount = state.range(0) != 0;
    LibraryOps& library = ops();
    library.record->directMode = false;
    SettingsSections settings;
    loadListSettings(settings);
    const SongListSource source = allSongs();
    AppEventBus bus;
    const QList<SortType> sorts{settings.sortType.get().allSongSortType};
    const ListFilters scope = library.scoped();
    const MusicServerType kind = library.client().serverType();
    OpenAgainstBare turns;
    QElapsedTimer clock;
    for (auto _ : state) {
        if (freshCount)
            forgetRememberedCounts();
        clock.start();
        SongListPageBase list(library.registry, fullLibrary(), settings, source, bus);
        QCoro::waitFor(list.loadNextPage());
        const qint64 openNs = clock.nsecsElapsed();
        if (list.rowCount() != source.pageSize || list.total() != benchSongCount())
            state.SkipWithError("the first page did not arrive whole");

        if (freshCount)
            forgetRememberedCounts();
        clock.start();
        const PagedResult<SongEntity> page = QCoro::waitFor(
            SongQueries(fullLibrary()).querySongsPage(scope, 1, source.pageSize, sorts, kind));
        const qint64 bareNs = clock.nsecsElapsed();
        if (page.items.size() != source.pageSize || page.total.value_or(0) != benchSongCount())
            state.SkipWithError("the bare page did not arrive whole");

        turns.add(double(openNs) / 1e6, double(bareNs) / 1e6);
        state.SetIterationTime(double(openNs) / 1e9);
    }
    turns.report(state);
}
BENCHMARK(BM_OpenSongListAgainstBarePage)
    ->ArgName("fresh_count")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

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
