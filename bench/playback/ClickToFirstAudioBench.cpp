/*
 * Measures the delay between a play request and moving playback, and the main loop's stalls while
 * a stream opens. A shared Player wires an application context to a fake server and a temporary
 * database. The two application benchmarks hand their click to untilFirstAudio, which watches the
 * engine's signals while the event loop turns; the bare one drains mpv's event queue itself and
 * applies the same rule for the first position. Results are reported as counters, because the
 * framework's own time also covers the pauses and setup between rounds.
 */
#include "app/context/AppContext.h"
#include "core/settings/CustomContentSettings.h"
#include "core/settings/GestureSettings.h"
#include "core/settings/LyricsSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/ThemeSettings.h"
#include "playback/mpv/MpvEngine.h"
#include "playback/player/MediaAddressSource.h"
#include "playback/player/PlaybackSystem.h"
#include "playback/player/PlayerController.h"
#include "playback/service/PlayServiceBloc.h"
#include "server/registry/ServerRegistry.h"
#include "server/subsonic/SubsonicApi.h"
#include "store/db/LibraryDatabase.h"
#include "store/db/SongQueries.h"

#include "support/EventLoop.h"
#include "support/GeneratedAudio.h"
#include "support/PlaybackSettings.h"
#include "support/fakes/FakeSubsonicLibraryServer.h"
#include "support/fakes/TestServerRecords.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <mpv/client.h>

using namespace vantelo;

// Click to first audio: from a play request to the first position past zero
// after the engine's playback restart, against a bare engine handle opening
// the same stream address. The songs come from a loopback Subsonic server
// that waits 50 ms before the first byte; fades are off and songs are opened
// straight from the server. Median of 20 rounds; each round plays another
// song, after the 500 ms play throttle has passed.
//   ClickToFirstAudio/PlayQueue    playQueue of one song
//   ClickToFirstAudio/PlayService  PlayServicePlayEvent of a 500-song list
//   ClickToFirstAudio/BareEngine   loadfile on an own handle
//   MainLoopStall/OpeningSilentUrl the longest gap between turns of the main
//                                  loop while the engine opens an address
//                                  whose server never answers (1 s)

namespace click_to_first_audio_bench {

// The rounds start at list index 0, 100 and 200 in the three click benchmarks, so they use songs
// 0-19, 100-119 and 200-219 and never share one.
constexpr int kRounds = 20;
constexpr int kListSize = 500;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper of the two middle values: with 20 rounds it is
    // values[10], the 11th smallest.
    return values.empty() ? 0 : values[values.size() / 2];
}

void loadSettings(const QString& folder, SettingsStore& store, SettingsSections& sections)
{
    store.openAt(QDir(folder).filePath(QStringLiteral("settings.json")));
    test::usePlaybackTestSettings(sections);
    sections.lyrics.set(LyricsSettings{});
    sections.theme.set(ThemeSettings{});
    sections.gesture.set(GestureSettings{});
    sections.customContent.set(CustomContentSettings{});
}

// The application's player over a library of 500 songs of the loopback server.
struct Player {
    QTemporaryDir folder;
    test::FakeSubsonicLibraryServer server{test::FakeSubsonicLibrary::generated(5, 10, 10)};
    test::TestServerRecords records;
    std::unique_ptr<AppContext> context;
    QList<SongEntity> songs;

    Player()
    {
        // Set before the context is built, so that paths resolved from these variables land in the
        // temporary folder and not in the user's own library or settings. The change lasts for the
        // whole process.
        for (const char* name : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            qputenv(name, folder.path().toUtf8());
        // mpv's null audio output plays without a sound device, so the rounds run on machines that
        // have none.
        context = std::make_unique<AppContext>(AppContext::Options{{{"ao", "null"}}});
        loadSettings(folder.path(), context->settingsStore(), context->settings());
        const ServerCredentials user = test::aliceCredentials();
        server.addUser(user.username, user.password);
        test::FakeReply song = test::FakeReply::bytes(test::generatedWav(10.0, 22050, 1), "audio/wav");
        song.delayMs = 50;
        // The handler captures the reply by value, since `song` is gone once the constructor
        // returns. Every stream request gets the same audio and the same delay, whichever song it
        // names.
        server.overrideMethod(QStringLiteral("stream"), [song](const test::RecordedRequest&) { return song; });
        installSubsonicApi(context->servers().apiFactories());
        records = test::makeTestServer(MusicServerType::subsonic, QUrl(server.hostUrl()), user);
        test::attachTestServer(context->servers(), records);
        test::awaitTask(context->database().open(folder.filePath(QStringLiteral("library.db"))));
        for (int i = 1; i <= kListSize; ++i) {
            Song s;
            s.serverType = QStringLiteral("subsonic");
            s.serverId = records.config->id();
            s.sectionId = QStringLiteral("default");
            s.id = QStringLiteral("s%1").arg(i);
            s.title = QStringLiteral("Song %1").arg(i);
            s.suffix = QStringLiteral("wav");
            s.duration = 10;
            SongEntity entity = buildSongModel(s);
            entity.localSong = LocalSong();
            // The row id exists only after buildSongModel, so the local part is filled in here
            // with the id of its own entity.
            entity.localSong->rowId = entity.rowId;
            songs.append(entity);
        }
        test::awaitTask(SongQueries(context->database()).saveSongsWithLocalState(songs));
        // Playback starts last, when the settings, the server record and the saved songs are all
        // in place.
        test::awaitTask(context->createPlayback().start());
    }
    MpvEngine& engine() { return context->createMediaEngine(); }
    QString streamUrlOf(int index)
    {
        // Builds the address from the application's own server registry, transform settings and
        // connectivity, so the bare engine opens what the player would open for that song.
        return songStreamUrl(context->servers(), context->settings().transform, context->connectivity(), toQueueSong(songs[index]));
    }

    // Milliseconds from `click` to the first position past zero after a
    // playback restart, seen on the main loop; then paused for the next round.
    double untilFirstAudio(const std::function<void()>& click)
    {
        bool restarted = false;
        // -1 stands for "no position seen yet" and is also what the caller gets if the 20 s limit
        // passes.
        double firstAudio = -1;
        QElapsedTimer timer;
        // Context object of both connections: its destruction on return disconnects the lambdas,
        // which hold references to this call's locals.
        QObject listener;
        QObject::connect(&engine(), &MpvEngine::playbackRestarted, &listener, [&] { restarted = true; });
        QObject::connect(&engine(), &MpvEngine::positionChanged, &listener, [&](PlaybackDuration position) {
            // Positions reported before the restart can still belong to the previous song and are
            // skipped. A 0 after the restart is skipped too; the first larger value is kept and
            // later ones leave it alone.
            if (restarted && position.count() > 0 && firstAudio < 0)
                firstAudio = timer.nsecsElapsed() / 1e6;
        });
        timer.start();
        click();
        test::waitUntil([&] { return firstAudio >= 0; }, 20000);
        engine().pause();
        // Past the play throttle, so the next click counts.
        QThread::msleep(520);
        // The sleep above blocks the main loop. This condition is never true, so the loop turns
        // for the full 20 ms and handles what queued up meanwhile, before the next round's timer
        // starts.
        test::waitUntil([] { return false; }, 20);
        return firstAudio;
    }
};

// Made once and kept to the end of the process (its engine and server are
// shared by the benchmarks, and the application object goes before statics).
Player& player()
{
    static Player* instance = new Player;
    return *instance;
}

void PlayQueueOneSong(benchmark::State& state)
{
    Player& p = player();
    std::vector<double> rounds;
    int next = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            // `next` has already moved on when the click runs, so songs[0] plays in queue "q1",
            // songs[1] in "q2", and each round has a queue id of its own.
            const QueueSong song = toQueueSong(p.songs[next++]);
            rounds.push_back(p.untilFirstAudio([&] {
                p.context->playback().controller().playQueue(
                    PlayQueue({song}, 0, {}, QStringLiteral("q%1").arg(next), PlayMode::all));
            }));
        }
    }
    state.counters["median_ms"] = median(rounds);
}

void PlayServiceFiveHundred(benchmark::State& state)
{
    Player& p = player();
    PlayServiceBloc service(p.context->playback().controller(), p.context->database(),
                            []() -> QCoro::Task<bool> { co_return true; }, BusyScope{});
    std::vector<double> rounds;
    int next = 100;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            PlayServicePlayEvent event;
            // The event is filled before untilFirstAudio starts its timer; only adding it to the
            // service and what follows is counted.
            event.songs = p.songs;
            event.index = next++;
            rounds.push_back(p.untilFirstAudio([&] { service.add(event); }));
        }
    }
    state.counters["median_ms"] = median(rounds);
}

void BareEngine(benchmark::State& state)
{
    Player& p = player();
    mpv_handle* mpv = mpv_create();
    // These options are set between mpv_create and mpv_initialize, as some take effect only there.
    // "idle" keeps the core alive while no file is loaded, which is the state between rounds.
    for (const auto& [name, value] : {std::pair{"ao", "null"}, {"vo", "null"}, {"video", "no"}, {"idle", "yes"},
                                      {"terminal", "no"}, {"ytdl", "no"}, {"input-default-bindings", "no"}})
        mpv_set_option_string(mpv, name, value);
    mpv_initialize(mpv);
    // The only observed property, so the event loop below need not compare names on a property
    // change.
    mpv_observe_property(mpv, 1, "time-pos", MPV_FORMAT_DOUBLE);
    std::vector<double> rounds;
    int next = 200;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            // Built before the timer starts, and kept in a variable because the command array
            // points into its bytes.
            const QByteArray url = p.streamUrlOf(next++).toUtf8();
            bool restarted = false;
            double firstAudio = -1;
            QElapsedTimer timer;
            timer.start();
            const char* load[] = {"loadfile", url.constData(), nullptr};
            mpv_command_async(mpv, 0, load);
            test::waitUntil(
                [&] {
                    // A timeout of 0 makes mpv_wait_event return at once, with MPV_EVENT_NONE when
                    // the queue is empty. The returned event is valid only until the next call, so
                    // its data is read before the loop advances.
                    for (mpv_event* e = mpv_wait_event(mpv, 0); e->event_id != MPV_EVENT_NONE; e = mpv_wait_event(mpv, 0)) {
                        if (e->event_id == MPV_EVENT_PLAYBACK_RESTART)
                            restarted = true;
                        if (e->event_id == MPV_EVENT_PROPERTY_CHANGE && restarted && firstAudio < 0) {
                            const auto* property = static_cast<mpv_event_property*>(e->data);
                            // mpv reports an unavailable property with MPV_FORMAT_NONE and no
                            // value, so the format is checked before the data is read as a double.
                            if (property->format == MPV_FORMAT_DOUBLE && *static_cast<double*>(property->data) > 0)
                                firstAudio = timer.nsecsElapsed() / 1e6;
                        }
                    }
                    return firstAudio >= 0;
                },
                20000);
            rounds.push_back(firstAudio);
            // Unloads the song so that the next round opens its stream from idle. No throttle sits
            // in front of the bare handle, so no pause is needed here.
            const char* stop[] = {"stop", nullptr};
            mpv_command(mpv, stop);
        }
    }
    mpv_terminate_destroy(mpv);
    state.counters["median_ms"] = median(rounds);
}

void OpeningSilentUrl(benchmark::State& state)
{
    Player& p = player();
    QTcpServer silent; // accepts, never answers
    silent.listen(QHostAddress::LocalHost, 0);
    const QString url = QStringLiteral("http://127.0.0.1:%1/song.mp3").arg(silent.serverPort());
    double longestGap = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // Taken before open() is called, so if that call itself blocks, the time shows up in the
        // gap before the first tick.
        qint64 last = clock.nsecsElapsed();
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            // The timer asks for a tick every millisecond, so a larger gap means the loop was held
            // up: ticks at 4 ms and 40 ms give 36.
            longestGap = std::max(longestGap, (now - last) / 1e6);
            last = now;
        });
        tick.start(1);
        p.engine().open(url, true);
        test::waitUntil([&] { return clock.elapsed() > 1000; }, 2000);
        tick.stop();
        p.engine().pause();
    }
    state.counters["longest_gap_ms"] = longestGap;
}

// A single iteration already holds all rounds. Each further one would move `next` on by 20, and
// BareEngine, starting at 200, reaches the end of the 500 songs after 15.
BENCHMARK(PlayQueueOneSong)->Name("ClickToFirstAudio/PlayQueue")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayServiceFiveHundred)->Name("ClickToFirstAudio/PlayService")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BareEngine)->Name("ClickToFirstAudio/BareEngine")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpeningSilentUrl)->Name("MainLoopStall/OpeningSilentUrl")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace click_to_first_audio_bench
