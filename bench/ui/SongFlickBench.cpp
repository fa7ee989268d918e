// The "songs" page of the 100,000-song library in a real window on a private
// Xvfb, its list flicked through 20,000 rows: the time between two frames
// drawn while the list moves (95th percentile and longest) and the longest
// stall of the UI thread. The window runs in a child process of this program,
// so its Qt talks to the X server while the benchmark process stays offscreen.
#include "SongFlickBench.h"

#include "bench/store/BenchLibrary.h"
#include "bench/support/BenchRigs.h"
#include "bench/ui/FlickRun.h"
#include "bench/ui/SongsPageWindow.h"
#include "ui/widgets/songlist/SongListPageBase.h"

#include "EventLoop.h"
#include "QmlScreen.h"

#include <QQuickItem>
#include <benchmark/benchmark.h>

using namespace vantelo;
using namespace vantelo::bench;

namespace {

constexpr int kFlickedRows = 20'000;
// About ten 64-pixel rows a frame at 60 frames a second, as the offscreen
// scroll benchmark moves.
constexpr double kFlickVelocity = 40'000;
constexpr int kChildSeconds = 600;

void BM_FlickSongsPage(benchmark::State& state)
{
    runFlickChild(state, kSongFlickChildFlag, kChildSeconds);
}
BENCHMARK(BM_FlickSongsPage)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int runSongFlickChild()
{
    SongsPageWindow page;
    if (!page.ready()) {
        fprintf(stderr, "%s\n", qPrintable(page.error));
        return 1;
    }
    test::QmlScreen& screen = page.screen;
    SongListPageBase* list = page.list;
    const std::optional<FlickFigures> figures = flickThrough(
        screen.window(), page.view, [&] { return page.topRow(); }, kFlickedRows, kFlickVelocity, kChildSeconds - 60);
    if (!figures) {
        fprintf(stderr, "the list did not reach row %d (at %d of %d)\n", kFlickedRows, page.topRow(),
                list->rowCount());
        return 1;
    }
    printf("%s\n", flickFiguresLine(*figures).constData());
    return 0;
}
