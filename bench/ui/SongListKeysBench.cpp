// The "songs" page of the benchmark library, offscreen: End pressed on the
// list until its last row is drawn with its song, and a keyword handed to
// the list (the moment the search field's quiet time ends) until its first
// results are drawn, with Qt's accessibility on and off. The library's size
// is benchSongCount() (VANTELO_BENCH_SONGS: 10,000, 1,000,000 ...).
#include "bench/store/BenchLibrary.h"
#include "bench/support/BenchRigs.h"
#include "bench/ui/SongsPageWindow.h"
#include "ui/widgets/songlist/SongListPageBase.h"

#include "EventLoop.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QSignalSpy>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace vantelo;
using namespace vantelo::bench;

namespace {

constexpr int kBoundMs = 60'000;

// End on the list until the last row shows its song; Home, untimed, between turns.
void BM_SongListEnd(benchmark::State& state)
{
    SongsPageWindow page;
    if (!page.ready()) {
        state.SkipWithError("the songs page did not load");
        return;
    }
    const int last = page.list->rowCount() - 1;
    int mostReads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page.view->forceActiveFocus();
        page.screen.pressKey(Qt::Key_Home);
        page.screen.grab();
        const int readsBefore = page.list->pageReads();
        state.ResumeTiming();
        page.screen.pressKey(Qt::Key_End);
        if (!test::waitUntil([&] {
                page.screen.grab();
                return page.rowShown(last);
            }, kBoundMs)) {
            state.SkipWithError("the last row never arrived");
            return;
        }
        mostReads = std::max(mostReads, page.list->pageReads() - readsBefore);
    }
    // The pages one End read at most (the first turn; later ones find them read).
    state.counters["pages_read"] = mostReads;
    state.counters["rows"] = last + 1;
}
BENCHMARK(BM_SongListEnd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A keyword handed to the list after scrolling down, until the first
// results are drawn at the top. Argument: accessibility off (0) or on (1).
void BM_SongFilterDrawn(benchmark::State& state)
{
    QAccessible::setActive(state.range(0) != 0);
    SongsPageWindow page;
    if (!page.ready()) {
        state.SkipWithError("the songs page did not load");
        QAccessible::setActive(false);
        return;
    }
    const QStringList keywords{QStringLiteral("Love"), QStringLiteral("River")};
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QMetaObject::invokeMethod(page.view, "positionViewAtIndex", Q_ARG(int, 300), Q_ARG(int, 0));
        page.screen.grab();
        QSignalSpy restarted(page.list, &SongListPageBase::restarted);
        state.ResumeTiming();
        page.list->setKeyword(keywords[turn++ % keywords.size()]);
        if (!test::waitUntil([&] { return restarted.count() == 1; }, kBoundMs)) {
            state.SkipWithError("the results never arrived");
            break;
        }
        page.screen.grab();
    }
    state.counters["songs"] = benchSongCount();
    QAccessible::setActive(false);
}
BENCHMARK(BM_SongFilterDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
