// The search of the search page over the benchmark library
// (benchSongCount(); VANTELO_BENCH_SONGS): a keyword searched until the
// songs list and the strips hold their first pages, against the store's
// bare queries of those pages in the same run; the next page of songs; and
// four keywords typed 100 ms apart, of which only the last may apply, while
// a probe measures how long the UI thread stalls.
#include "bench/library/LibraryOpsRig.h"
#include "bench/store/BenchLibrary.h"
#include "bench/support/BenchRigs.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/TransformSettings.h"
#include "library/lists/SongListSource.h"
#include "library/search/LibrarySearch.h"
#include "store/db/AlbumQueries.h"
#include "store/db/ArtistQueries.h"
#include "store/db/SongQueries.h"
#include "ui/search/SearchSession.h"
#include "ui/search/SearchTileModel.h"
#include "ui/widgets/songlist/SongListPageBase.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include "EventLoop.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

using namespace vantelo;
using namespace vantelo::bench;

namespace {

const char* const kSearchKeywords[] = {"a", "lo", "love", "晴天", "zoë r", "no such song"};

// A search page's parts without a window: the session over the services
// and its "search" song list.
struct SearchRig {
    SettingsSections settings;
    AppEventBus bus;
    SongsPageServices services;
    SongListPageBase list;
    SearchSession session;

    SearchRig()
        : services(ops().registry, fullLibrary(), settings, bus, [] { return nullptr; }, SongListPlayer{}),
          list(ops().registry, fullLibrary(), settings, SongListSource(searchInfo()), bus)
    {
        settings.sortType.set(SortTypeSettings{});
        settings.transform.set(TransformSettings{});
        session.setServices(&services);
        session.setSongs(&list);
    }
    static SongListPageInfo searchInfo()
    {
        SongListPageInfo info;
        info.type = QStringLiteral("search");
        return info;
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The store's queries of the first pages alone, in turn.
QCoro::Task<> bareFirstPages(QString keyword)
{
    LibraryDatabase& database = fullLibrary();
    const QString server = ops().client().config().id();
    const std::optional<QString> section = ops().client().config().selectedSectionKey;
    co_await SongQueries(database).searchSongsByTitle(keyword, server, section, 1, kSearchSongsPage);
    co_await AlbumQueries(database).searchAlbums(keyword, server, section, 1, kSearchStripPage);
    co_await ArtistQueries(database).searchArtists(keyword, server, section, 1, kSearchStripPage);
}

// runSearch to a filled model, against the bare queries, in turns.
void BM_RunSearchAgainstBareQueries(benchmark::State& state)
{
    ops().record->directMode = false;
    const QString keyword = QString::fromUtf8(kSearchKeywords[state.range(0)]);
    std::vector<double> searchMs;
    std::vector<double> bareMs;
    for (auto _ : state) {
        SearchRig rig;
        rig.session.setKeyword(keyword);
        QElapsedTimer timer;
        timer.start();
        QCoro::waitFor(rig.session.search());
        searchMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        const bool filled = rig.session.statusName() == QLatin1String("empty") || rig.list.rowCount() > 0
                            || rig.session.artists()->rowCount() > 0 || rig.session.albums()->rowCount() > 0;
        if (!filled)
            state.SkipWithError("the model was not filled");
        state.PauseTiming();
        timer.restart();
        QCoro::waitFor(bareFirstPages(keyword));
        bareMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        state.ResumeTiming();
    }
    state.counters["search_ms"] = median(searchMs);
    state.counters["bare_ms"] = median(bareMs);
    state.counters["ratio"] = median(bareMs) > 0 ? median(searchMs) / median(bareMs) : 0;
    state.counters["songs"] = double(benchSongCount());
    state.SetLabel(keyword.toStdString());
}
BENCHMARK(BM_RunSearchAgainstBareQueries)
    ->DenseRange(0, int(std::size(kSearchKeywords)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The second page of songs of a search that has one.
void BM_SearchNextSongPage(benchmark::State& state)
{
    ops().record->directMode = false;
    const QString keyword = QString::fromUtf8(kSearchKeywords[state.range(0)]);
    for (auto _ : state) {
        auto page = QCoro::waitFor(searchLibraryPage(ops().client(), fullLibrary(), keyword, SearchSection::songs, 2));
        if (page.songs.isEmpty())
            state.SkipWithError("no second page");
    }
    state.SetLabel(keyword.toStdString());
}
BENCHMARK(BM_SearchNextSongPage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Four keywords 100 ms apart, each started as the search page starts it:
// the last one's result is the one shown; counters give the time from the
// last keystroke to its result and the UI thread's longest stall.
void BM_FourSearchesTypedApart(benchmark::State& state)
{
    ops().record->directMode = false;
    const QStringList typed{"l", "lo", "lov", "love"};
    StallProbe::Stall worst;
    double lastMs = 0;
    for (auto _ : state) {
        SearchRig rig;
        StallProbe probe;
        QElapsedTimer sinceLast;
        for (int i = 0; i < typed.size(); ++i) {
            QTimer::singleShot(100 * i, [&rig, &sinceLast, keyword = typed[i]] {
                rig.session.setKeyword(keyword);
                rig.session.runSearch();
                sinceLast.start();
            });
        }
        const bool applied = test::waitUntil(
            [&] {
                return sinceLast.isValid() && rig.session.keyword() == typed.last() && !rig.session.searching()
                       && rig.list.source().pageInfo.id == typed.last();
            },
            60'000);
        lastMs = std::max(lastMs, double(sinceLast.nsecsElapsed()) / 1e6);
        if (!applied)
            state.SkipWithError("the last keyword's result did not apply");
        const StallProbe::Stall stall = probe.longest();
        if (stall.ms > worst.ms)
            worst = stall;
    }
    state.counters["last_to_result_ms"] = lastMs;
    state.counters["stall_ms"] = worst.ms;
    state.counters["stall_own_ms"] = worst.ownMs;
}
BENCHMARK(BM_FourSearchesTypedApart)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
