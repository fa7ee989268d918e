#include "core/settings/DataFetchSettings.h"
#include "core/settings/SectionHolder.h"
#include "core/text/Localization.h"
#include "core/time/Timer.h"
#include "server/emby_jellyfin/MediaBrowserApi.h"
#include "server/audio_station/AudioStationApi.h"
#include "server/http/ServerHttpChain.h"
#include "server/http/HttpError.h"
#include "server/navidrome/NavidromeApi.h"
#include "server/plex/PlexApi.h"
#include "server/registry/ServerKinds.h"
#include "server/registry/ServerRegistry.h"
#include "server/subsonic/SubsonicApi.h"
#include "store/db/LibraryDatabase.h"
#include "store/sync/LibrarySyncWrites.h"
#include "store/sync/ServerSyncRunner.h"

#include "fakes/FakeMediaBrowserServer.h"
#include "fakes/FakeAudioStationServer.h"
#include "fakes/FakeNavidromeServer.h"
#include "fakes/FakePlexServer.h"
#include "fakes/FakeSubsonicLibraryServer.h"
#include "fakes/TestServerRecords.h"
#include "bench/store/LibrarySyncBench.h"
#include "bench/support/BenchRigs.h"

#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <limits>

using namespace vantelo;
using namespace std::chrono_literals;

// A full synchronisation of a library of `benchSongCount()` songs (100,000
// unless VANTELO_BENCH_SONGS says otherwise; one artist per 100 songs, 10
// albums each, 10 songs per album) from the loopback Subsonic fake, and the parts it
// is made of, to see where the time goes:
//   LibrarySync/Full        the whole run (songs, albums, artists, sweep)
//   LibrarySync/NavidromeFull  the same run from the loopback Navidrome fake
//                           (its native lists), to compare the two clients
//   LibrarySync/JellyfinFull   the same run from the loopback Jellyfin fake
//                           (its 32-hex ids reach the database in random key
//                           order, which about doubles the song writes'
//                           cost against the Subsonic fake's ordered ids)
//   LibrarySync/PlexFull    the same run from the loopback Plex fakes (account
//                           service and media server, XML pages of 2,000)
//   LibrarySync/AudioStationFull  the same run from the loopback Audio
//                           Station fake
//   LibrarySync/SongPages   the song listing through the client: network,
//                           the fake's replies, reading the XML into songs
//   LibrarySync/RawPages    the same requests without reading the replies
//   LibrarySync/SongWrites  the song writes alone (database thread)
//   LibrarySync/SongRows    the rows of those writes as the workers make them
// Each reports the longest stall of the main loop while it ran, measured by a
// 1 ms timer on the main loop. The fakes answer from a thread of their own
// (the Subsonic fakes of LibrarySync/Full and LibrarySync/PasswordOnly from
// processes of their own, so the client's memory is measured alone), so their
// work does not count as the client's stalls.

// A namespace of its own: the unity build joins the benchmark files.
namespace library_sync_bench {

constexpr int kAlbumsPerArtist = 10;
constexpr int kSongsPerAlbum = 10;
const int kArtists = std::max(1, bench::benchSongCount() / (kAlbumsPerArtist * kSongsPerAlbum));
const int kSongs = kArtists * kAlbumsPerArtist * kSongsPerAlbum;
constexpr int kPageSize = 500;

const test::FakeSubsonicLibrary& bigLibrary()
{
    static const test::FakeSubsonicLibrary library =
        test::FakeSubsonicLibrary::generated(kArtists, kAlbumsPerArtist, kSongsPerAlbum);
    return library;
}

// The loopback fake of `Server` over the big library.
template<typename Server>
class FakeServerThread : public bench::FakeServerThread<Server> {
public:
    FakeServerThread() : bench::FakeServerThread<Server>(bigLibrary()) {}
};

using bench::StallProbe;

// The Subsonic fake over the big library in a process of its own (this
// program started again as the fake), so neither its work nor its memory
// counts as the client's.
class SubsonicServerProcess {
public:
    // `mode` as runSubsonicFakeServer takes it: empty for the big library.
    explicit SubsonicServerProcess(const QString& mode = {})
    {
        m_process.setProgram(QCoreApplication::applicationFilePath());
        QStringList arguments{QString::fromLatin1(kSubsonicFakeFlag)};
        if (!mode.isEmpty())
            arguments << mode;
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        while (!m_process.canReadLine() && m_process.waitForReadyRead(-1)) {
        }
        m_url = QString::fromUtf8(m_process.readLine()).trimmed();
    }
    ~SubsonicServerProcess()
    {
        m_process.kill();
        m_process.waitForFinished(-1);
    }
    const QString& url() const { return m_url; }
    QUrl accountUrl() const { return {}; }

private:
    QProcess m_process;
    QString m_url;
};

using SubsonicServerThread = FakeServerThread<test::FakeSubsonicLibraryServer>;
using NavidromeServerThread = FakeServerThread<test::FakeNavidromeServer>;
using JellyfinServerThread = FakeServerThread<test::FakeJellyfinServer>;
using PlexServerThread = FakeServerThread<test::FakePlexServers>;
using AudioStationServerThread = FakeServerThread<test::FakeAudioStationServer>;

// The first Plex login ends with the request to choose a server. Caught in
// the coroutine: QCoro's waitFor never returns when its task throws.
QCoro::Task<> signInUntilServerChoice(MusicServerApi& client)
{
    try {
        co_await client.login();
    } catch (const HttpError&) {
    }
}

// A library database, the registry and a client of the fake (logged in).
struct SyncSetup {
    explicit SyncSetup(const QString& serverUrl, MusicServerType kind = MusicServerType::subsonic,
                       const QUrl& accountUrl = {})
    {
        dataFetch.set(DataFetchSettings{});
        // The app builds its texts at start-up; built lazily here, the first
        // task label would count that (about 0.6 s) as a stall of the sync.
        Localization::instance();
        installServerApis(registry.apiFactories());
        QCoro::waitFor(database.open(QDir(folder.path()).filePath(QStringLiteral("library.db"))));
        ServerCredentials user;
        user.username = QStringLiteral("alice");
        user.password = QStringLiteral("s3cret");
        records = test::makeTestServer(kind, QUrl(serverUrl), user);
        ServerHttpClients clients = createServerHttpClients({}, {});
        if (kind == MusicServerType::plex)
            clients.plexAccountService = accountUrl;
        registry.setHttpClients(std::move(clients));
        registry.attachClientDevice(records.device);
        if (kind == MusicServerType::plex)
            choosePlexServer();
        else
            QCoro::waitFor(client().login());
    }
    // A Plex login stops at the server choice: "Den" is chosen and a line found.
    void choosePlexServer()
    {
        records.config->hosts.clear();
        QCoro::waitFor(signInUntilServerChoice(client()));
        records.config->selectedPlexResourceName = QStringLiteral("Den");
        QCoro::waitFor(client().ping());
    }
    ~SyncSetup() { registry.detachClientDevice(); }

    MusicServerApi& client() { return *records.config->api(); }
    qint64 count(const QString& table)
    {
        return QCoro::waitFor(database.run([table](QSqlDatabase& db) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("select count(*) from ") + table);
            query.next();
            return query.value(0).toLongLong();
        }));
    }

    SectionHolder<DataFetchSettings> dataFetch;
    QTemporaryDir folder;
    LibraryDatabase database;
    ServerRegistry registry;
    test::TestServerRecords records;
};

// Seconds from the first listing of each pass's task to its removal.
class PassTimes {
public:
    PassTimes() { m_clock.start(); }
    BackgroundTaskSink sink()
    {
        return [this](BackgroundTaskEvent event) {
            if (const auto* added = std::get_if<AddBackgroundTaskEvent>(&event)) {
                if (!m_started.contains(added->task.type))
                    m_started[added->task.type] = m_clock.nsecsElapsed();
            } else if (const auto* removed = std::get_if<RemoveBackgroundTaskEvent>(&event)) {
                m_seconds[removed->taskType] = double(m_clock.nsecsElapsed() - m_started.value(removed->taskType)) / 1e9;
            }
        };
    }
    double seconds(BackgroundTaskType pass) const { return m_seconds.value(pass); }

private:
    QElapsedTimer m_clock;
    QHash<BackgroundTaskType, qint64> m_started;
    QHash<BackgroundTaskType, double> m_seconds;
};

template<typename ServerThread, MusicServerType kind>
void BM_LibrarySyncFull(benchmark::State& state)
{
    ServerThread server;
    double stall = 0;
    double stallEnd = 0;
    double stallCpu = 0;
    double stallQueued = 0;
    bench::ThreadTimes database;
    qint64 songs = 0;
    PassTimes passes;
    double syncSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SyncSetup setup(server.url(), kind, server.accountUrl());
        ServerSyncRunner runner(setup.registry, setup.database, setup.dataFetch);
        state.ResumeTiming();
        {
            StallProbe probe;
            QElapsedTimer clock;
            clock.start();
            QCoro::waitFor(runner.startServerDataSync(passes.sink(), false, nullptr));
            syncSeconds = double(clock.nsecsElapsed()) / 1e9;
            if (probe.longestMs() > stall) {
                stall = probe.longestMs();
                stallEnd = probe.longestEndS();
                stallCpu = probe.longestCpuMs();
                stallQueued = probe.longestRunQueueMs();
            }
        }
        state.PauseTiming();
        database = bench::threadTimes("vantelo-db");
        songs = setup.count(QStringLiteral("song"));
        state.ResumeTiming();
    }
    state.counters["songs"] = double(songs);
    // The sync alone: the real time also holds closing the database, which
    // writes the log's last pages into the file.
    state.counters["sync_s"] = syncSeconds;
    state.counters["longest_stall_ms"] = stall;
    state.counters["rss_anon_mb"] = bench::rssAnonMb();
    state.counters["stall_end_s"] = stallEnd;
    state.counters["stall_cpu_ms"] = stallCpu;
    state.counters["stall_queued_ms"] = stallQueued;
    state.counters["db_cpu_s"] = database.onCoreS;
    state.counters["db_queued_s"] = database.queuedS;
    state.counters["song_pass_s"] = passes.seconds(BackgroundTaskType::loadingSong);
    state.counters["album_pass_s"] = passes.seconds(BackgroundTaskType::loadingAlbum);
    state.counters["artist_pass_s"] = passes.seconds(BackgroundTaskType::loadingArtist);
}

QCoro::Task<qint64> listSongPages(MusicServerApi& client)
{
    qint64 songs = 0;
    for (int page = 1;; page += 2) {
        SongsQuery first;
        first.pageSize = kPageSize;
        first.page = page;
        SongsQuery second = first;
        second.page = page + 1;
        auto a = client.getSongs(first);
        auto b = client.getSongs(second);
        const qint64 read = (co_await std::move(a)).items.size() + (co_await std::move(b)).items.size();
        songs += read;
        if (read < 2 * kPageSize)
            co_return songs;
    }
}

void BM_LibrarySyncSongPages(benchmark::State& state)
{
    SubsonicServerThread server;
    SyncSetup setup(server.url());
    double stall = 0;
    qint64 songs = 0;
    for (auto _ : state) {
        StallProbe probe;
        songs = QCoro::waitFor(listSongPages(setup.client()));
        stall = std::max(stall, probe.longestMs());
    }
    state.counters["songs"] = double(songs);
    state.counters["longest_stall_ms"] = stall;
    state.counters["rss_anon_mb"] = bench::rssAnonMb();
}

QCoro::Task<qint64> fetchRawPages(QNetworkAccessManager& network, QString baseUrl)
{
    const QString password = QString::fromLatin1(QByteArray("s3cret").toHex());
    qint64 bytes = 0;
    for (int offset = 0; offset <= kSongs; offset += kPageSize) {
        const QUrl url(baseUrl + QStringLiteral("rest/search3?u=alice&p=enc:%1&v=1.15.0&c=bench&query=&artistCount=0"
                                                "&albumCount=0&songCount=%2&songOffset=%3")
                                     .arg(password)
                                     .arg(kPageSize)
                                     .arg(offset));
        std::unique_ptr<QNetworkReply> reply(co_await network.get(QNetworkRequest(url)));
        bytes += reply->readAll().size();
    }
    co_return bytes;
}

void BM_LibrarySyncRawPages(benchmark::State& state)
{
    SubsonicServerThread server;
    QNetworkAccessManager network;
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = QCoro::waitFor(fetchRawPages(network, server.url()));
    state.counters["reply_mb"] = double(bytes) / 1e6;
}

// The songs as the client reads them from the listing's pages: the pages
// holding the first `most`, or all of them.
QList<Song> listedSongs(SyncSetup& setup, qsizetype most = std::numeric_limits<qsizetype>::max())
{
    QList<Song> listed;
    auto pages = [&]() -> QCoro::Task<> {
        for (int page = 1; listed.size() < most; ++page) {
            SongsQuery query;
            query.pageSize = kPageSize;
            query.page = page;
            const PagedResult<Song> result = co_await setup.client().getSongs(query);
            listed += result.items;
            if (result.items.size() < kPageSize)
                co_return;
        }
    };
    QCoro::waitFor(pages());
    return listed;
}

void BM_LibrarySyncSongWrites(benchmark::State& state)
{
    SubsonicServerThread server;
    SyncSetup setup(server.url());
    const QList<Song> listed = listedSongs(setup);
    LibrarySyncWrites writes(setup.database);
    double stall = 0;
    for (auto _ : state) {
        StallProbe probe;
        for (qsizetype start = 0; start < listed.size(); start += 2 * kPageSize) {
            QList<SongEntity> batch;
            for (const Song& song : listed.mid(start, 2 * kPageSize))
                batch.append(buildSongFromRecord(song));
            QCoro::waitFor(writes.saveSyncedSongs(batch));
        }
        stall = std::max(stall, probe.longestMs());
    }
    state.counters["songs"] = double(listed.size());
    state.counters["longest_stall_ms"] = stall;
    state.counters["rss_anon_mb"] = bench::rssAnonMb();
}

// The rows of the listed songs as the sync makes them on its workers
// (buildSongFromRecord, then syncedSongRows), batch by batch of 1,000 songs
// on one thread: the time per batch, without the network or the database.
void BM_LibrarySyncSongRows(benchmark::State& state)
{
    SubsonicServerThread server;
    SyncSetup setup(server.url());
    constexpr qsizetype kBatch = 1000;
    const QList<Song> listed = listedSongs(setup, 20 * kBatch);
    const std::optional<QString> syncId = QStringLiteral("benchrun01");
    qint64 batches = 0;
    for (auto _ : state) {
        for (qsizetype start = 0; start < listed.size(); start += kBatch) {
            QList<SongEntity> entities;
            entities.reserve(kBatch);
            for (const Song& song : listed.mid(start, kBatch))
                entities.append(buildSongFromRecord(song, syncId));
            SyncedSongRows rows = syncedSongRows(std::move(entities));
            benchmark::DoNotOptimize(rows);
            ++batches;
        }
    }
    state.counters["songs"] = double(listed.size());
    state.counters["time_per_1000_songs"] =
        benchmark::Counter(double(batches), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}

// A 10,000-song library (100 artists, 10 albums each, 10 songs per album) on
// a server that takes the password form only, tells no song count and
// answers every album request 4 ms late. The floor is the same songs through
// the listing pages alone, without a database, in the same run. Both talk to
// fakes in processes of their own, so the fakes' work is not the client's.
const test::FakeSubsonicLibrary& mediumLibrary()
{
    static const test::FakeSubsonicLibrary library = test::FakeSubsonicLibrary::generated(100, 10, 10);
    return library;
}

// The fake process modes of the password-only servers.
const QString kPasswordOnlyListing = QStringLiteral("password-only-listing");
const QString kPasswordOnlyAlbums = QStringLiteral("password-only-albums");

void passwordOnly(test::FakeSubsonicLibraryServer& server, bool listsLibrary)
{
    server.quirks() = test::FakeSubsonicQuirks::passwordOnlyServer();
    server.quirks().replyDelayMs[QStringLiteral("getAlbum")] = 4;
    server.quirks().replyDelayMs[QStringLiteral("getAlbumList2")] = 4;
    if (!listsLibrary) {
        server.quirks().rejectsEmptySearchQuery = true;
        server.quirks().quotesQueryIsLiteral = true;
    }
}

//   LibrarySync/PasswordOnly/listing    the server lists its library (ratio to the floor: goal 1.3)
//   LibrarySync/PasswordOnly/albums     it does not: album by album, four requests at once
void BM_LibrarySyncPasswordOnly(benchmark::State& state)
{
    const bool listsLibrary = state.range(0) == 1;
    SubsonicServerProcess server(listsLibrary ? kPasswordOnlyListing : kPasswordOnlyAlbums);
    SubsonicServerProcess floorServer(kPasswordOnlyListing);
    double floorSeconds = 0;
    double syncSeconds = 0;
    double stall = 0;
    double stallCpu = 0;
    double stallQueued = 0;
    bench::ThreadTimes database;
    qint64 songs = 0;
    PassTimes passes;
    for (auto _ : state) {
        {
            SyncSetup setup(floorServer.url());
            QElapsedTimer clock;
            clock.start();
            QCoro::waitFor(listSongPages(setup.client()));
            floorSeconds = double(clock.nsecsElapsed()) / 1e9;
        }
        SyncSetup setup(server.url());
        ServerSyncRunner runner(setup.registry, setup.database, setup.dataFetch);
        QElapsedTimer clock;
        clock.start();
        {
            StallProbe probe;
            QCoro::waitFor(runner.startServerDataSync(passes.sink(), false, nullptr));
            if (probe.longestMs() > stall) {
                stall = probe.longestMs();
                stallCpu = probe.longestCpuMs();
                stallQueued = probe.longestRunQueueMs();
            }
        }
        syncSeconds = double(clock.nsecsElapsed()) / 1e9;
        database = bench::threadTimes("vantelo-db");
        songs = setup.count(QStringLiteral("song"));
    }
    state.counters["songs"] = double(songs);
    state.counters["floor_s"] = floorSeconds;
    state.counters["sync_s"] = syncSeconds;
    state.counters["ratio_to_floor"] = floorSeconds > 0 ? syncSeconds / floorSeconds : 0;
    state.counters["longest_stall_ms"] = stall;
    state.counters["stall_cpu_ms"] = stallCpu;
    state.counters["stall_queued_ms"] = stallQueued;
    state.counters["db_cpu_s"] = database.onCoreS;
    state.counters["db_queued_s"] = database.queuedS;
    state.counters["rss_anon_mb"] = bench::rssAnonMb();
    state.counters["song_pass_s"] = passes.seconds(BackgroundTaskType::loadingSong);
    state.counters["album_pass_s"] = passes.seconds(BackgroundTaskType::loadingAlbum);
    state.counters["artist_pass_s"] = passes.seconds(BackgroundTaskType::loadingArtist);
}

} // namespace library_sync_bench

int runSubsonicFakeServer(const char* mode)
{
    using namespace library_sync_bench;
    const QString chosen = QString::fromLatin1(mode);
    const bool passwordOnlyServer = chosen == kPasswordOnlyListing || chosen == kPasswordOnlyAlbums;
    if (!chosen.isEmpty() && !passwordOnlyServer) {
        std::fprintf(stderr, "unknown fake server mode: %s\n", mode);
        return 2;
    }
    test::FakeSubsonicLibraryServer server(passwordOnlyServer ? mediumLibrary() : bigLibrary());
    server.addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
    // As a real server's, its orders and lookups are ready before the first request.
    server.keepAlbumOrders();
    if (passwordOnlyServer)
        passwordOnly(server, chosen == kPasswordOnlyListing);
    std::printf("%s\n", server.hostUrl().toUtf8().constData());
    std::fflush(stdout);
    return QCoreApplication::exec();
}

using namespace library_sync_bench;

BENCHMARK(BM_LibrarySyncFull<SubsonicServerProcess, MusicServerType::subsonic>)
    ->Name("LibrarySync/Full")
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_LibrarySyncFull<NavidromeServerThread, MusicServerType::navidrome>)
    ->Name("LibrarySync/NavidromeFull")
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_LibrarySyncFull<JellyfinServerThread, MusicServerType::jellyfin>)
    ->Name("LibrarySync/JellyfinFull")
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_LibrarySyncFull<PlexServerThread, MusicServerType::plex>)
    ->Name("LibrarySync/PlexFull")
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_LibrarySyncFull<AudioStationServerThread, MusicServerType::audioStation>)
    ->Name("LibrarySync/AudioStationFull")
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(BM_LibrarySyncSongPages)->Name("LibrarySync/SongPages")->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_LibrarySyncRawPages)->Name("LibrarySync/RawPages")->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_LibrarySyncSongWrites)->Name("LibrarySync/SongWrites")->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_LibrarySyncSongRows)->Name("LibrarySync/SongRows")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LibrarySyncPasswordOnly)
    ->Name("LibrarySync/PasswordOnly")
    ->ArgName("listing")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();
