/*
 * Times the album grid's paging over the benchmark library, once for each row of a table of orders
 * and filters. One benchmark opens a fresh grid model and then runs the store's query for the same
 * page, gathering both times in turns so that their medians can be compared. The other leaves the
 * model out and reads pages through the store in order, timing only the deepest. Both set their
 * iteration times by hand, so the setup around a measured read stays out of the result.
 */
#include "bench/library/LibraryOpsRig.h"
#include "bench/store/BenchLibrary.h"
#include "bench/support/OpenAgainstBare.h"
#include "core/bus/AppEventBus.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SortTypeSettings.h"
#include "store/db/AlbumQueries.h"
#include "store/db/LibraryDatabase.h"
#include "ui/albums/AlbumGridModel.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <algorithm>
#include <vector>
#include <benchmark/benchmark.h>

using namespace vantelo;
using namespace vantelo::bench;

namespace {

// The grid's cases: each album order, then the starred filter and a keyword
// (both in the default order).
struct GridCase {
    const char* name;
    SortType sort;
    // Empty for the plain orders. The opening benchmark also picks its way of loading the model by
    // this.
    std::optional<ListFilter> filter;
};

// The benchmark argument is an index into this table, so reordering rows changes which case a
// number names.
const GridCase kGridCases[] = {
    {"add_time_asc", SortType::addTimeAsc, {}},
    {"add_time_desc", SortType::addTimeDesc, {}},
    {"name_asc", SortType::nameAsc, {}},
    {"name_desc", SortType::nameDesc, {}},
    {"artist_asc", SortType::artistAsc, {}},
    {"artist_desc", SortType::artistDesc, {}},
    {"year_asc", SortType::publishTimeAsc, {}},
    {"year_desc", SortType::publishTimeDesc, {}},
    {"starred", SortType::addTimeDesc, ListFilter{FilterType::favorite, true}},
    {"keyword", SortType::addTimeDesc, ListFilter{FilterType::keyword, QStringLiteral("album 12")}},
};

// The album grid's first page (100 albums and their count) against the
// store's query of that page alone, in turns. Argument: the case.
void BM_OpenAlbumGridAgainstBarePage(benchmark::State& state)
{
    const GridCase& grid = kGridCases[state.range(0)];
    state.SetLabel(grid.name);
    LibraryOps& library = ops();
    library.record->directMode = false;
    SettingsSections settings;
    SortTypeSettings sorts;
    // The model is not handed the order directly: it goes in through the settings, before any
    // model loads.
    sorts.albumSortType = grid.sort;
    settings.sortType.set(sorts);
    AppEventBus bus;
    SongsPageServices services(library.registry, fullLibrary(), settings, bus, [] { return nullptr; }, SongListPlayer{});
    ListFilters filters;
    if (grid.filter)
        filters << *grid.filter;
    const ListFilters scope = library.scoped(filters);
    const MusicServerType kind = library.client().serverType();
    OpenAgainstBare turns;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        AlbumGridModel model;
        model.setServices(&services);
        if (grid.filter) {
            // A keyword reaches the query as a filter does (the pause before
            // a typed one is left out).
            model.setFilter(grid.filter);
            // setFilter gives no task to wait on, so the loop is turned until the model has
            // finished loading.
            while (model.loading())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        } else {
            QCoro::waitFor(model.loadAlbums(1));
        }
        const qint64 openNs = clock.nsecsElapsed();
        if (model.rowCount() == 0)
            state.SkipWithError("the first page was empty");

        clock.start();
        const PagedResult<AlbumEntity> page =
            QCoro::waitFor(AlbumQueries(fullLibrary()).queryAlbumsPage(scope, 1, AlbumGridModel::kPageSize, {grid.sort}, kind));
        const qint64 bareNs = clock.nsecsElapsed();
        // Differing row counts would mean that the two times cover different work. Only the counts
        // are compared, not the albums.
        if (page.items.size() != model.rowCount())
            state.SkipWithError("the bare page differs");
        turns.add(double(openNs) / 1e6, double(bareNs) / 1e6);
        state.SetIterationTime(double(openNs) / 1e9);
    }
    turns.report(state);
    // The whole library's albums, also in the cases that filter them.
    state.counters["albums"] = double(albumCountOf(int(benchSongs().size())));
}
// DenseRange includes its upper end, hence the size less one: ten rows give cases 0 to 9.
BENCHMARK(BM_OpenAlbumGridAgainstBarePage)
    ->ArgName("case")
    ->DenseRange(0, int(std::size(kGridCases)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// A later page of the grid, read after the one before it (as scrolling reads
// it), 40 pages down. Argument: the case.
void BM_AlbumGridLaterPage(benchmark::State& state)
{
    const GridCase& grid = kGridCases[state.range(0)];
    state.SetLabel(grid.name);
    LibraryOps& library = ops();
    ListFilters filters;
    if (grid.filter)
        filters << *grid.filter;
    const ListFilters scope = library.scoped(filters);
    const MusicServerType kind = library.client().serverType();
    AlbumQueries albums(fullLibrary());
    const qint64 size = AlbumGridModel::kPageSize;
    const qint64 total = QCoro::waitFor(albums.queryAlbumsPage(scope, 1, size, {grid.sort}, kind)).total.value_or(0);
    // Pages rounded up, capped at 40 and at least 2 so that a page comes before it. With pages of
    // 100, 950 albums give (950 + 99) / 100 = 10, and 5,000 give 50, cut to 40.
    const qint64 deepest = std::max<qint64>(2, std::min<qint64>(40, (total + size - 1) / size));
    // Stops at the page before the deepest, which is first read inside the measured loop.
    for (qint64 page = 2; page < deepest; ++page)
        QCoro::waitFor(albums.queryAlbumsPage(scope, page, size, {grid.sort}, kind));
    QElapsedTimer clock;
    for (auto _ : state) {
        // The page before, then the one measured.
        state.PauseTiming();
        // Read again in each iteration, as otherwise the measured page would follow itself from
        // the second one on.
        QCoro::waitFor(albums.queryAlbumsPage(scope, deepest - 1, size, {grid.sort}, kind));
        state.ResumeTiming();
        clock.start();
        benchmark::DoNotOptimize(QCoro::waitFor(albums.queryAlbumsPage(scope, deepest, size, {grid.sort}, kind)));
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    // Shows the depth reached, which is below 40 when a case matches few albums.
    state.counters["page"] = double(deepest);
}
BENCHMARK(BM_AlbumGridLaterPage)
    ->ArgName("case")
    ->DenseRange(0, int(std::size(kGridCases)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace
