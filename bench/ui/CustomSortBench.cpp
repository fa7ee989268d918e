#include "core/bus/AppEventBus.h"
#include "core/settings/SettingsSections.h"
#include "library/home/HomeDataBloc.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/PlaylistQueries.h"
#include "ui/playlists/CustomSortModel.h"
#include "ui/widgets/songlist/SongsPageServices.h"

#include "support/EventLoop.h"
#include "bench/support/BenchRigs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace vantelo::bench {

namespace {

constexpr int kPlaylists = 500;

QList<PlaylistEntity> manyPlaylists()
{
    QList<PlaylistEntity> playlists;
    for (int n = 0; n < kPlaylists; ++n) {
        Playlist playlist;
        playlist.type = QStringLiteral("subsonic");
        playlist.serverId = QStringLiteral("server-1");
        playlist.itemId = QStringLiteral("p%1").arg(n);
        playlist.name = QStringLiteral("Playlist %1").arg(n);
        playlists << buildPlaylistEntity(playlist);
    }
    return playlists;
}

} // namespace

// The end of one drag on the playlist order page with 500 playlists: every
// place written in one transaction on the database thread while the loop
// turns. Counters: "reorder_done_ms" (until the rows are stored) and the
// main loop's "longest_stall_ms" meanwhile (goal: at most 50 ms).
void BM_CustomSortReorderDone(benchmark::State& state)
{
    QTemporaryDir folder;
    LibraryDatabase database;
    QCoro::waitFor(database.open(QDir(folder.path()).filePath(QStringLiteral("order.db"))));
    ServerRegistry servers;
    SettingsSections settings;
    AppEventBus bus;
    HomeDataBloc home(servers, database, settings, bus);
    UpdateHomeDataEvent update;
    update.playlists = manyPlaylists();
    home.add(update);
    SongsPageServices services(servers, database, settings, bus, [] { return nullptr; }, SongListPlayer{});
    CustomSortModel model;
    model.setServices(&services);
    model.setHomeData(&home);
    model.load();

    double doneMs = 0;
    double stallMs = 0;
    int drags = 0;
    for (auto _ : state) {
        // The last row to the top, as a user would drag it.
        const QString dragged = model.playlists().last().rowId;
        model.onReorder(dragged, model.playlists().first().rowId);
        StallProbe probe;
        QElapsedTimer timer;
        timer.start();
        test::awaitTask(model.onReorderDoneTask(dragged));
        doneMs += timer.nsecsElapsed() / 1e6;
        stallMs = std::max(stallMs, probe.longestMs());
        ++drags;
    }
    const auto stored = QCoro::waitFor(PlaylistQueries(database).queryLocalPlaylistById(model.playlists().first().rowId));
    if (!stored || stored->orderIndex != 1)
        state.SkipWithError("the order was not stored");
    state.counters["reorder_done_ms"] = drags ? doneMs / drags : 0;
    state.counters["longest_stall_ms"] = stallMs;
}
BENCHMARK(BM_CustomSortReorderDone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace vantelo::bench
