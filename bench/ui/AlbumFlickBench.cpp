// The album grid of the benchmark library in a real window on a private
// Xvfb, flicked down through 5,000 albums: the time between two frames drawn
// while the grid moves (95th percentile and longest) and the longest stall of
// the UI thread. The rig's albums have no cover address, so every tile shows
// the placeholder as a cached cover would show at once.
#include "AlbumFlickBench.h"

#include "bench/library/LibraryOpsRig.h"
#include "bench/store/BenchLibrary.h"
#include "bench/ui/FlickRun.h"
#include "bench/ui/SongsPageWindow.h"
#include "ui/albums/AlbumGridModel.h"

#include <QQuickItem>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace vantelo;
using namespace vantelo::bench;

namespace {

constexpr int kFlickedAlbums = 5'000;
constexpr double kAlbumFlickVelocity = 40'000;
constexpr int kAlbumChildSeconds = 600;

void BM_FlickAlbumGrid(benchmark::State& state) { runFlickChild(state, kAlbumFlickChildFlag, kAlbumChildSeconds); }
BENCHMARK(BM_FlickAlbumGrid)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int runAlbumFlickChild()
{
    LibraryPageWindow page(QSize(1000, 600));
    AlbumGridModel* albums = nullptr;
    const bool shown = page.show(
        QStringLiteral("ui/albums/AlbumListPage.qml"), {{QStringLiteral("extra"), QVariant()}},
        QStringLiteral("albumGrid"),
        [&] {
            if (!albums)
                albums = qobject_cast<AlbumGridModel*>(page.screen.root()->property("albums").value<QObject*>());
            return albums && !albums->loading() && albums->rowCount() > 0;
        },
        60'000);
    if (!shown) {
        fprintf(stderr, "%s\n", qPrintable(page.error));
        return 1;
    }
    // The grid lists rows of tiles: the album at the top is its row's first.
    const int columns = page.view->property("columns").toInt();
    const auto topAlbum = [&] { return page.topIndex() * columns; };
    // A grid can only bring its last screenful to the top so far.
    const int target = std::min(kFlickedAlbums, albumCountOf(int(benchSongs().size())) - 100);
    const std::optional<FlickFigures> figures =
        flickThrough(page.screen.window(), page.view, topAlbum, target, kAlbumFlickVelocity, kAlbumChildSeconds - 60);
    if (!figures) {
        fprintf(stderr, "the grid did not reach album %d (at %d of %d)\n", target, topAlbum(), albums->rowCount());
        return 1;
    }
    printf("%s\n", flickFiguresLine(*figures).constData());
    return 0;
}
