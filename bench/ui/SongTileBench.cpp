// Frame times of a song list scrolled through 10,000 rows of the 100,000-song
// library, offscreen: the list's real rows (SongTile) against rows of plain
// text over the same list model in the same run. And the longest stall of
// the UI thread while the home page's loads run over that library.
#include "bench/library/LibraryOpsRig.h"
#include "bench/store/BenchLibrary.h"
#include "bench/support/BenchRigs.h"
#include "core/bus/AppEventBus.h"
#include "core/settings/DataFetchSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SortTypeSettings.h"
#include "core/settings/TransformSettings.h"
#include "library/home/HomeDataBloc.h"
#include "store/db/LibraryDatabase.h"
#include "ui/root/QmlTypes.h"
#include "ui/widgets/ScreenSettings.h"
#include "ui/widgets/songlist/SongListPageBase.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <numeric>

using namespace vantelo;
using namespace vantelo::bench;

namespace {

constexpr int kScrolledRows = 10'000;
constexpr int kRowsPerFrame = 10;

const QByteArray kSongTileRows = R"(
    import QtQuick
    import Vantelo
    ListView {
        property var rows
        objectName: "benchList"
        model: rows
        reuseItems: true
        delegate: SongTile {
            required property var model
            width: ListView.view.width
            title: model.title
            subtitle: model.subtitle
            chipText: model.chipText
            known: model.known
            indexText: model.indexText
            missing: model.missing
            starred: model.starred
            downloaded: model.downloaded
            played: model.played
            discText: model.discText
            selected: model.selected
        }
    })";

const QByteArray kPlainRows = R"(
    import QtQuick
    ListView {
        property var rows
        objectName: "benchList"
        model: rows
        reuseItems: true
        delegate: Item {
            required property var model
            width: ListView.view.width
            height: 64
            Text { x: 16; y: 12; text: model.title }
            Text { x: 16; y: 36; text: model.subtitle }
        }
    })";

// Scrolls 10 rows a frame; a frame is the scroll, the rows it brings and the
// scene drawn. Pages of the list come in as the view asks for them (one
// query a page), waited for outside the timed frames.
void scrollFrames(benchmark::State& state, const QByteArray& scene)
{
    LibraryOps& library = ops();
    library.record->directMode = false;
    // The list reads the stored sort order and transfer settings: without
    // them it loads nothing and the frames would scroll an empty view.
    SettingsSections settings;
    settings.sortType.set(SortTypeSettings{});
    settings.transform.set(TransformSettings{});
    AppEventBus bus;
    SongListPageBase list(library.registry, fullLibrary(), settings,
                          SongListSource(SongListPageInfo{QStringLiteral("all_music")}), bus);
    QCoro::waitFor(list.loadNextPage());
    if (list.rowCount() == 0) {
        state.SkipWithError("the list loaded no rows");
        return;
    }
    test::QmlScreen screen(QSize(800, 640));
    if (!screen.loadData(scene, {{QStringLiteral("rows"), QVariant::fromValue<QObject*>(&list)}})) {
        state.SkipWithError(qPrintable(screen.errors()));
        return;
    }
    QQuickItem* view = screen.root();
    // The view asks for pages itself as it nears the end; a page on its way
    // lands only while the loop runs, which the timed frames do not do. So
    // a page asked for (by the view or here) is waited for here.
    const auto loadRows = [&](int top) {
        while (list.rowCount() < top + 20) {
            if (!list.listLoading()) {
                if (!list.canFetchMore({}))
                    return;
                list.fetchMore({});
            }
            test::waitUntil([&] { return !list.listLoading(); });
        }
    };
    const auto needsRows = [&](int top) {
        return list.rowCount() < top + 20 && (list.listLoading() || list.canFetchMore({}));
    };
    // Both kinds of rows start equally warm: one untimed pass over every
    // scrolled row, then back to the top. What the program does once for a
    // text (a glyph drawn the first time, a font loaded) is no cost of the
    // row showing it; a pass over the first rows only left it to whichever
    // kind of row ran first, as its worst frames (10 ms and more).
    for (int top = 0; top <= kScrolledRows; top += kRowsPerFrame) {
        loadRows(top);
        view->setProperty("contentY", top * 64.0);
        screen.grab();
    }
    view->setProperty("contentY", 0.0);
    screen.grab();
    std::vector<double> frames;
    for (auto _ : state) {
        frames.clear();
        for (int top = kRowsPerFrame; top <= kScrolledRows; top += kRowsPerFrame) {
            if (needsRows(top)) {
                state.PauseTiming();
                loadRows(top);
                state.ResumeTiming();
            }
            QElapsedTimer frame;
            frame.start();
            view->setProperty("contentY", top * 64.0);
            screen.grab();
            frames.push_back(double(frame.nsecsElapsed()) / 1e6);
        }
    }
    if (list.rowCount() < kScrolledRows) {
        state.SkipWithError("the list ended before the scrolled rows");
        return;
    }
    state.counters["frames"] = double(frames.size());
    state.counters["mean_ms"] = std::accumulate(frames.begin(), frames.end(), 0.0) / double(frames.size());
    state.counters["worst_ms"] = *std::max_element(frames.begin(), frames.end());
}

void BM_ScrollSongTiles(benchmark::State& state) { scrollFrames(state, kSongTileRows); }
BENCHMARK(BM_ScrollSongTiles)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScrollPlainTextRows(benchmark::State& state) { scrollFrames(state, kPlainRows); }
BENCHMARK(BM_ScrollPlainTextRows)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sections the home loads read, at their defaults.
void setHomeSettings(SettingsSections& settings)
{
    settings.dataFetch.set(DataFetchSettings{});
    settings.player.set(PlayerSettings{});
    settings.other.set(OtherSettings{});
}

// Every home section loaded from the local copy at once, as the refresh button does.
void BM_HomeLoadStall(benchmark::State& state)
{
    LibraryOps& library = ops();
    library.record->directMode = false;
    SettingsSections settings;
    setHomeSettings(settings);
    AppEventBus bus;
    HomeDataBloc home(library.registry, fullLibrary(), settings, bus);
    StallProbe::Stall worst;
    for (auto _ : state) {
        StallProbe probe;
        home.add(LoadHomeDataEvent{.loadPlaylist = true, .loadRecommend = true, .resetRecommendDate = true});
        test::waitUntil([&] { return home.state().loadingCount() == 0 && !home.state().recommendSongs.isEmpty(); },
                        60'000);
        const StallProbe::Stall stall = probe.longest();
        if (stall.ms > worst.ms)
            worst = stall;
        worst.ownMs = std::max(worst.ownMs, stall.ownMs);
    }
    worst.report(state);
}
BENCHMARK(BM_HomeLoadStall)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same loads with the home page on screen (offscreen window, its scene
// drawn as the sections change): the page's view model, its card rows and
// grid rebuilt as each section lands, and the frames drawn, all on the UI
// thread. Covers show their placeholders (no cover services).
void BM_HomePageLoadStall(benchmark::State& state)
{
    LibraryOps& library = ops();
    library.record->directMode = false;
    SettingsSections settings;
    setHomeSettings(settings);
    ScreenSettings screenSettings(settings);
    AppEventBus bus;
    HomeDataBloc home(library.registry, fullLibrary(), settings, bus);
    test::QmlScreen screen(QSize(1200, 900));
    setQmlSettings(screen.engine(), screenSettings);
    if (!screen.load(QStringLiteral("ui/home/HomePage.qml"),
                     {{QStringLiteral("homeData"), QVariant::fromValue<QObject*>(&home)}})) {
        state.SkipWithError(qPrintable(screen.errors()));
        return;
    }
    int frames = 0;
    QObject::connect(&screen.window(), &QQuickWindow::frameSwapped, [&] { ++frames; });
    const auto loaded = [&] { return home.state().loadingCount() == 0 && !home.state().recommendSongs.isEmpty(); };
    // One untimed load first: the page's components compiled, first glyphs drawn.
    home.add(LoadHomeDataEvent{.loadPlaylist = true, .loadRecommend = true, .resetRecommendDate = true});
    test::waitUntil(loaded, 60'000);
    screen.grab();
    StallProbe::Stall worst;
    frames = 0;
    for (auto _ : state) {
        StallProbe probe;
        home.add(LoadHomeDataEvent{.loadPlaylist = true, .loadRecommend = true, .resetRecommendDate = true});
        test::waitUntil(loaded, 60'000);
        // The frame that shows the last section.
        test::waitUntil([&] { return frames > 0; }, 5'000);
        const StallProbe::Stall stall = probe.longest();
        if (stall.ms > worst.ms)
            worst = stall;
        worst.ownMs = std::max(worst.ownMs, stall.ownMs);
    }
    if (screen.items(QStringLiteral("recommendTile")).isEmpty())
        state.SkipWithError("the page shows no recommendation");
    worst.report(state);
    state.counters["frames"] = frames;
}
BENCHMARK(BM_HomePageLoadStall)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
