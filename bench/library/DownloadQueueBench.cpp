/*
 * Measures how much the download worker costs over plain HTTP fetching of the same files. One fake
 * server serves both passes; a Rig holds the worker with its database, settings and temporary
 * folder, filled and queued while the clock is paused. Worker() first drains that queue under a
 * stall probe, then fetches the same songs and covers through a bare network manager, using URLs
 * from the rig's own client. The results are in the counters, as the benchmark's own time spans
 * both passes.
 */
#include "core/bus/AppEventBus.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/TransformSettings.h"
#include "core/time/Timer.h"
#include "library/downloads/LibraryDownloadRunner.h"
#include "server/clients/MusicServerApi.h"
#include "server/covers/CoverFileCache.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/http/ServerHttpChain.h"
#include "server/registry/ServerKinds.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/SongQueries.h"
#include "store/download/DownloadTaskTable.h"

#include "fakes/FakeSubsonicLibraryServer.h"
#include "fakes/TestServerRecords.h"
#include "support/EventLoop.h"
#include "bench/support/BenchRigs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

using namespace vantelo;
using namespace std::chrono_literals;

// The download worker against the loopback Subsonic fake (on a thread of its
// own): 1,000 queued songs of 128 KiB into a real folder and library file,
// each with its cover, against a bare QNetworkAccessManager that fetches the
// same audio and covers one at a time into files.
//   DownloadQueue/Worker   the worker's time, the bare fetches' time, their
//                          ratio (goal: at most 1.5) and the longest stall of
//                          the main loop while the worker ran
namespace download_queue_bench {

constexpr int kSongs = 1000;
// 131,072 bytes a song, so 1,000 songs make 125 MiB of audio, which the fake library holds in
// memory.
constexpr int kSongBytes = 128 * 1024;

test::FakeSubsonicLibrary songLibrary()
{
    test::FakeSubsonicLibrary library;
    library.artists << test::FakeSubsonicArtist{QStringLiteral("ar-1"), QStringLiteral("Artist")};
    test::FakeSubsonicAlbum album;
    album.id = QStringLiteral("al-1");
    album.name = QStringLiteral("Album");
    album.artistId = QStringLiteral("ar-1");
    library.albums << album;
    for (int i = 0; i < kSongs; ++i) {
        test::FakeSubsonicSong song;
        // The ids "s0" to "s999" are the link between the passes: storedSong() and the bare loop
        // build the same strings, and a change here has to be made there too.
        song.id = QStringLiteral("s%1").arg(i);
        song.title = QStringLiteral("Song %1").arg(i);
        song.albumId = album.id;
        song.lyrics = QStringLiteral("la");
        // One repeated letter a song, cycling through the alphabet: song 0 is all 'a', song 25 all
        // 'z', song 26 'a' again.
        song.audio = QByteArray(kSongBytes, char('a' + i % 26));
        library.songs << song;
    }
    return library;
}

using ServerThread = bench::FakeServerThread<test::FakeSubsonicLibraryServer>;
using bench::StallProbe;

SongEntity storedSong(const QString& serverId, int i)
{
    Song song;
    song.serverType = QStringLiteral("subsonic");
    song.serverId = serverId;
    song.sectionId = QStringLiteral("default");
    song.id = QStringLiteral("s%1").arg(i);
    song.title = QStringLiteral("Song %1").arg(i);
    song.album = QStringLiteral("Album");
    song.albumId = QStringLiteral("al-1");
    song.artists = {QStringLiteral("Artist")};
    song.suffix = QStringLiteral("flac");
    song.path = QStringLiteral("Artist/Album/%1.flac").arg(i);
    SongEntity entity = buildSongModel(song);
    // Uses the row id of the entity just built, so it has to follow buildSongModel().
    entity.localSong = LocalSong{entity.rowId};
    return entity;
}

// A fresh library, folder and full queue for one pass. Members are destroyed in reverse order, so
// the database goes before the temporary folder that holds its file.
struct Rig {
    explicit Rig(const QString& serverUrl)
    {
        settings.transform.set(TransformSettings{});
        installServerApis(registry.apiFactories());
        QCoro::waitFor(database.open(QDir(folder.path()).filePath(QStringLiteral("library.db"))));
        records = test::makeTestServer(MusicServerType::subsonic, QUrl(serverUrl), test::aliceCredentials());
        test::attachTestServer(registry, records);
        music = QDir(folder.path()).filePath(QStringLiteral("music"));
        QDir().mkpath(music);
        // The worker's target folder lies inside the temporary folder, as the bare pass's does, so
        // both write to the same disk.
        settings.transform.get().lastDownloadPath = music;
        covers = std::make_unique<CoverFileCache>(QDir(folder.path()).filePath(QStringLiteral("covers")), http,
                                                  settings.customApi);
        // Built after the covers, because *covers is dereferenced here.
        runner = std::make_unique<LibraryDownloadRunner>(
            database, DownloadServices{registry, http, *covers, bus, settings, [] { return false; }, {}});
        QList<SongEntity> songs;
        for (int i = 0; i < kSongs; ++i)
            songs << storedSong(records.config->id(), i);
        // The songs are stored first, then queued, so the queued entities already have their rows
        // in the library.
        QCoro::waitFor(SongQueries(database).saveSongsWithLocalState(songs));
        QCoro::waitFor(runner->queueSongsForDownload(songs, AudioQuality::origin));
    }
    ~Rig()
    {
        // The runner was handed the registry, so it goes before the device is detached, not merely
        // before the other members.
        runner.reset();
        registry.detachClientDevice();
    }

    SettingsSections settings;
    QTemporaryDir folder;
    QString music;
    LibraryDatabase database;
    ServerRegistry registry;
    test::TestServerRecords records;
    NativeHttpClientHolder http;
    AppEventBus bus;
    std::unique_ptr<CoverFileCache> covers;
    std::unique_ptr<LibraryDownloadRunner> runner;
};

// One GET into a file, the body written as it arrives.
bool fetchInto(QNetworkAccessManager& network, const QUrl& url, const QString& path)
{
    // Declared before the reply, so the reply and its readyRead connection are gone before the
    // file the lambda writes to.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] { file.write(reply->readAll()); });
    test::waitUntil([&] { return reply->isFinished(); }, 60000);
    // Picks up bytes that are still buffered once the reply has finished; with none left it writes
    // nothing.
    file.write(reply->readAll());
    return reply->error() == QNetworkReply::NoError;
}

void Worker(benchmark::State& state)
{
    // Made once outside the loop, so building the songs is not timed and both passes talk to the
    // same server.
    ServerThread server(songLibrary());
    double workerMs = 0;
    double bareMs = 0;
    double stallMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Rig rig(server.url());
        state.ResumeTiming();
        {
            // This scope ends the probe before the bare pass, whose waits would otherwise count as
            // the worker's stalls.
            StallProbe probe;
            QElapsedTimer timer;
            timer.start();
            // This single call is expected to work through the whole queue; the task count below
            // checks that it did.
            test::awaitTask(rig.runner->downloadNextTask([](BackgroundTaskEvent) {}));
            workerMs += timer.nsecsElapsed() / 1e6;
            stallMs = std::max(stallMs, probe.longestMs());
        }
        const qint64 left = QCoro::waitFor(DownloadTaskTable(rig.database).countDownloadTasks());
        // SkipWithError marks the run as failed but does not leave the loop body, so the bare pass
        // still runs.
        if (left != 0)
            state.SkipWithError("songs were left in the queue");

        // A new manager, so the bare pass starts without connections left open by the worker.
        QNetworkAccessManager network;
        MusicServerApi& client = *rig.records.config->api();
        const QString bare = QDir(rig.folder.path()).filePath(QStringLiteral("bare"));
        QDir().mkpath(bare);
        QElapsedTimer timer;
        timer.start();
        // 2,000 requests in strict sequence: fetchInto() returns before the next one starts.
        for (int i = 0; i < kSongs; ++i) {
            StreamRequest stream;
            stream.itemId = ItemId(QStringLiteral("s%1").arg(i));
            stream.estimateContentLength = false;
            CoverArtRequest cover;
            cover.itemId = stream.itemId;
            fetchInto(network, QUrl(client.streamUrl(stream)), QDir(bare).filePath(stream.itemId.text() + ".flac"));
            fetchInto(network, QUrl(*client.coverArtUrl(cover)), QDir(bare).filePath(stream.itemId.text() + ".png"));
        }
        bareMs += timer.nsecsElapsed() / 1e6;
    }
    state.counters["worker_ms"] = workerMs / state.iterations();
    state.counters["bare_ms"] = bareMs / state.iterations();
    // A ratio of the summed times: 3,000 ms for the worker against 2,500 ms bare gives 1.2, within
    // the goal.
    state.counters["ratio"] = workerMs / bareMs;
    // The worst stall seen, not an average, so it is not divided by the iterations.
    state.counters["longest_stall_ms"] = stallMs;
}

// One iteration, since a single pass already moves all the songs twice.
BENCHMARK(Worker)->Name("DownloadQueue/Worker")->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace download_queue_bench
