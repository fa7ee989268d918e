/*
 * Runs the song actions behind the user interface: starring, starting playback, and choosing,
 * copying and shifting lyrics. The fixture seeds a library database with songs a, b and c, signs
 * in to server S1 through a client that answers star calls from static lists, and gives the player
 * a backend that records its calls. The actions hand back an Outcome for the caller to show, so
 * the tests compare that value and mostly expect the toast list to stay empty. Bus events arrive
 * only after the event loop has run, hence settle() before looking at collected events.
 */
#include "core/bus/AppEventBus.h"
#include "core/settings/SettingsSections.h"
#include "core/text/CommonMessages.h"
#include "core/platform/Connectivity.h"
#include "core/settings/CustomApiConfig.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/PlayerSettings.h"
#include "core/settings/PlayModeSettings.h"
#include "core/settings/ReplayGainSettings.h"
#include "core/settings/TransformSettings.h"
#include "core/shell/SharedUiState.h"
#include "playback/player/PlayerController.h"
#include "app/outcome/ShowOutcome.h"
#include "core/text/ToastCenter.h"
#include "library/actions/ActionMessages.h"
#include "playback/player/PlaybackMessages.h"
#include "library/actions/ChosenLyrics.h"
#include "library/actions/FavouriteSongs.h"
#include "library/actions/PlayRequests.h"
#include "library/lyrics/LyricsOffsetActions.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/sleep/SleepTimer.h"
#include "model/lyrics/LrcText.h"
#include "model/events/AppEvents.h"
#include "server/clients/ServerApiFactory.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/SongQueries.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "FakeHttpServer.h"
#include "fakes/TestServerRecords.h"
#include "FakeServerApi.h"
#include "MemoryClipboard.h"
#include "ScriptedPlayerBackend.h"
#include "tests/server/core/LoggedLines.h"
#include "tests/store/support/LibraryFixture.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

// A client that answers star and unstar itself: false for the refused ids.
class StarringApi : public test::FakeServerApi {
public:
    using FakeServerApi::FakeServerApi;
    // Static because the registry's factory creates the client, which leaves a test no instance to
    // configure. Both lists outlive a test, so the fixture's constructor empties them.
    static inline QSet<QString> refused;
    static inline QStringList sent;

protected:
    // Neither coroutine suspends before answering, so `sent` keeps the order in which the calls
    // were made.
    QCoro::Task<bool> sendStar(ItemTarget target) override { co_return answer(QStringLiteral("star "), target); }
    QCoro::Task<bool> sendUnstar(ItemTarget target) override { co_return answer(QStringLiteral("unstar "), target); }

private:
    // The call is recorded before the answer is chosen, so a refused one is listed too: with
    // `refused` holding b, starring b adds "star b" and answers false.
    static bool answer(const QString& what, const ItemTarget& target)
    {
        sent << what + target.songId.value_or(ItemId()).text();
        return !refused.contains(target.songId->text());
    }
};

// A copy of one toast row; the defaulted comparison lets a test compare whole lists in one
// expectation.
struct Toast {
    ToastKind kind;
    QString text;
    bool operator==(const Toast&) const = default;
};

class ServerActionsTest : public ::testing::Test {
protected:
    ServerActionsTest()
    {
        // The toast centre is one instance for the whole process, so an earlier test may have left
        // rows in it.
        toasts.clear();
        test::awaitTask(openLibraryDatabase(database));
        test::awaitTask(SongQueries(database).saveSongsWithLocalState(
            {test::LibraryFixture::song(QStringLiteral("a"), QStringLiteral("A")),
             test::LibraryFixture::song(QStringLiteral("b"), QStringLiteral("B")),
             test::LibraryFixture::song(QStringLiteral("c"), QStringLiteral("C"))}));
        // Whatever type a server config names, its client is a StarringApi, so star calls end up
        // in `sent`.
        for (MusicServerType kind : kAllServerTypes)
            servers.apiFactories().set(kind, [](ServerConfig& config, const ServerHttpClients& http) {
                return std::make_unique<StarringApi>(config, http);
            });
        NewServerConfigOptions options;
        // starredOf() and stored() look songs up under this same id.
        options.id = QStringLiteral("S1");
        options.username = QStringLiteral("ann");
        ServerConfigPtr server = newServerConfig({}, {}, MusicServerType::subsonic, options);
        // S1 is also the current server; a test resets `device->currentServerId` to act as not
        // connected.
        device = newClientDevice(test::testDeviceIdentity(), {server}, QStringLiteral("S1"));
        servers.attachClientDevice(device);
        currentServerEntry(servers)->setLineChosen(true);
        StarringApi::refused.clear();
        StarringApi::sent.clear();
        settings.transform.set(TransformSettings{});
        settings.player.set(PlayerSettings{});
        settings.playMode.set(PlayModeSettings{});
        settings.replayGain.set(ReplayGainSettings{});
        // Of the sections reset here, this is the one that departs from its default-constructed
        // values.
        OtherSettings other;
        other.autoOpenPlayingPage = false;
        settings.other.set(other);
        // Registering does not initialise the players: a test calls initPlayer() for that, and the
        // throttle test depends on starting without it.
        player.registerBackend(&backend);
        settings.customApi.set(CustomApiConfig{});

        // The toast centre outlives the test, so the connection is tied to `context` and ends with
        // it. Each change adds one entry: message and fraction to two decimals, as in "1/3 @0.33",
        // or "closed" once the overlay is hidden.
        QObject::connect(&toasts, &ToastCenter::loadingChanged, &context, [this] {
            overlay << (toasts.loadingVisible() ? toasts.loadingMessage() + QStringLiteral(" @") +
                                                      QString::number(toasts.loadingProgress(), 'f', 2)
                                                : QStringLiteral("closed"));
        });
        // The event is counted even when it carries no songs, so `updateEvents` being 0 means that
        // nothing was announced, not that the list was empty.
        appBus.eventsOfType<LibraryItemsUpdatedEvent>().listen(&context, [this](const LibraryItemsUpdatedEvent& event) {
            for (const Song& song : event.songs.value_or(QList<Song>{}))
                updated << song.id;
            ++updateEvents;
        });
        appBus.eventsOfType<SongLyricsFoundEvent>().listen(&context,
                                                    [this](const SongLyricsFoundEvent& event) { lyrics << event; });
    }
    // The body runs before any member is destroyed, so a handler set off by this clean-up still
    // finds the bus and the collecting lists alive.
    ~ServerActionsTest() override
    {
        servers.detachClientDevice();
        connectivity.publish({});
        toasts.clear();
    }

    QList<Toast> shownToasts() const
    {
        QList<Toast> shown;
        for (int row = 0; row < toasts.count(); ++row)
            shown.append(Toast{toasts.kindAt(row), toasts.messageAt(row)});
        return shown;
    }
    // Reads the database row, not the player's copy of the song. The song must exist, because the
    // result is dereferenced unchecked; an empty return value means not starred.
    std::optional<QDateTime> starredOf(const QString& itemId)
    {
        return test::awaitTask(SongQueries(database).querySongByServerItemId(QStringLiteral("S1"), itemId))->starred;
    }
    // Lets the bus deliver what was published.
    static void settle()
    {
        test::drainEvents(); // the publish is queued ...
        test::drainEvents(); // ... and its delivery may queue the handler's own work
    }

    // Members are built in the order they are declared: the bus comes before `connectivity`, and
    // everything handed to `player` comes before `player`. Keep that order when adding one.
    AppEventBus appBus;
    ConnectivityState connectivity{appBus};
    test::TempAppDirs dirs;
    // Tests step this clock by hand, so the edge of the 500 ms throttle is hit exactly and without
    // real waiting.
    test::ScopedFakeClock clock;
    ServerRegistry servers;
    LibraryDatabase database;
    NativeHttpClientHolder outsideHttp;
    ToastCenter& toasts = ToastCenter::instance();
    ClientDevicePtr device;
    PlayerEventStream playerEvents;
    SharedUiState sharedUiState;
    SettingsSections settings;
    PlayerController player{playerEvents, database, appBus, connectivity, sharedUiState, settings};
    test::ScriptedPlayerBackend backend{PlayerType::local};
    // The questions before playback, answered as each test picks.
    QStringList asked;
    // By default the mobile question is declined while both permissions are granted, so a test on
    // a mobile network has to opt in to playback.
    bool mobileAnswer = false;
    bool audioAllowed = true;
    bool notificationsAllowed = true;
    // The lambdas read the flags when they are called, so a test can change an answer between two
    // requests. Only the mobile question is noted in `asked`; an empty list says nothing about the
    // two permission checks.
    PlayRequestPrompts prompts{[this]() -> QCoro::Task<bool> {
                                   asked << QStringLiteral("confirmMobileNetworkPlayback");
                                   co_return mobileAnswer;
                               },
                               [this]() -> QCoro::Task<bool> { co_return audioAllowed; },
                               [this]() -> QCoro::Task<bool> { co_return notificationsAllowed; }};

    // Calls made during initialisation are dropped, so played() counts from the test's own
    // requests.
    void initPlayer()
    {
        test::awaitTask(player.initPlayers());
        backend.calls.clear();
    }
    // Play requests that reached the player: a new queue, or a toggle of the loaded one.
    qsizetype played() const
    {
        return backend.calls.count(QStringLiteral("play restart")) + backend.calls.count(QStringLiteral("playOrPause"));
    }
    // Reads the row anew on each call, so changes an action has just written are seen. The song
    // must exist, as the result is dereferenced unchecked.
    SongEntity stored(const QString& itemId)
    {
        return *test::awaitTask(SongQueries(database).querySongByServerItemId(QStringLiteral("S1"), itemId));
    }
    QObject context;
    QStringList overlay;
    QStringList updated;
    int updateEvents = 0;
    QList<SongLyricsFoundEvent> lyrics;
};

} // namespace

TEST_F(ServerActionsTest, OneSongIsStarredWithoutProgressAndAnnounced)
{
    // The trailing arguments keep their defaults, which leaves announcing on: the event carries b,
    // and a stays unstarred.
    const WithOutcome<bool> marked = test::awaitTask(markSongsFavourite(servers, database, player, true, {QStringLiteral("b")}));
    EXPECT_TRUE(marked.value);
    EXPECT_TRUE(marked.outcome.isNone());
    settle();
    EXPECT_EQ(StarringApi::sent, QStringList{"star b"});
    EXPECT_TRUE(overlay.isEmpty()) << "no progress for a single song";
    EXPECT_TRUE(starredOf(QStringLiteral("b")));
    EXPECT_FALSE(starredOf(QStringLiteral("a")));
    EXPECT_EQ(updated, QStringList{"b"});
    EXPECT_TRUE(shownToasts().isEmpty());
}

TEST_F(ServerActionsTest, ARefusedSongStopsTheListButTheAcceptedOnesAreKeptLocally)
{
    // The list goes out as a, b, c. The refusal of b ends the run, so c is never sent, while a has
    // already been accepted.
    StarringApi::refused = {QStringLiteral("b")};
    // The progress overlay as a view model shows it around the marking.
    const WithOutcome<bool> marked = test::awaitTask(underStepOverlay([this](StepProgress progress) {
        return markSongsFavourite(servers, database, player, true,
                                  {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, true, true, progress);
    }));
    EXPECT_FALSE(marked.value);
    settle();
    EXPECT_EQ(StarringApi::sent, (QStringList{"star a", "star b"}));
    // The overlay counts finished songs: 0/3 at the start, then 1/3 after a, shown as 0.33. No 2/3
    // follows, because b failed, and the overlay still closes on that path.
    EXPECT_EQ(overlay, (QStringList{"0/3 @0.00", "1/3 @0.33", "closed"}));
    EXPECT_TRUE(starredOf(QStringLiteral("a"))) << "the server keeps it starred, so does the local copy";
    EXPECT_FALSE(starredOf(QStringLiteral("b")));
    EXPECT_FALSE(starredOf(QStringLiteral("c")));
    EXPECT_EQ(updated, QStringList{"a"});
    // The partial success is reported as a failure, and as a returned outcome instead of a toast.
    EXPECT_EQ(marked.outcome, Outcome::info(msg::operationFailed.text()));
    EXPECT_TRUE(shownToasts().isEmpty());
}

TEST_F(ServerActionsTest, UnstarClearsTheRowsAndReloadsTheCurrentSong)
{
    // The stars are written straight to the rows, so no request is added to `sent` before the
    // action runs.
    test::awaitTask(SongQueries(database).starSongRow(QStringLiteral("a"), QStringLiteral("S1")));
    test::awaitTask(SongQueries(database).starSongRow(QStringLiteral("c"), QStringLiteral("S1")));
    initPlayer();
    test::awaitTask(player.playQueue(PlayQueue({toQueueSong(stored(QStringLiteral("c")))}, 0, {}, {}, PlayMode::all)));
    // Making sure the player's copy starts out starred is what lets the later check prove that the
    // song was read again.
    ASSERT_TRUE(player.currentSong()->starred);
    // The last argument turns announcing off: the rows and the current song change, but no update
    // event is published.
    EXPECT_TRUE(test::awaitTask(markSongsFavourite(servers, database, player, false, {QStringLiteral("a"), QStringLiteral("c")}, false)).value);
    settle();
    EXPECT_EQ(StarringApi::sent, (QStringList{"unstar a", "unstar c"}));
    EXPECT_FALSE(starredOf(QStringLiteral("a")));
    EXPECT_FALSE(starredOf(QStringLiteral("c")));
    EXPECT_FALSE(player.currentSong()->starred) << "the current song was read again";
    EXPECT_EQ(updateEvents, 0) << "nothing announced without notify";
}

TEST_F(ServerActionsTest, QuietStarToggleFollowsTheSongAndShowsNoRefusal)
{
    SleepTimer sleepTimer{player, appBus};
    NowPlayingServices services{player, playerEvents, sleepTimer, servers, database};
    EXPECT_TRUE(test::awaitTask(services.toggleCurrentSongStarQuietly()).isNone());
    EXPECT_TRUE(StarringApi::sent.isEmpty()) << "no current song, nothing sent";

    // With b starred in its row before it is queued, a toggle has to send an unstar.
    test::awaitTask(SongQueries(database).starSongRow(QStringLiteral("b"), QStringLiteral("S1")));
    initPlayer();
    test::awaitTask(player.playQueue(PlayQueue({toQueueSong(stored(QStringLiteral("b")))}, 0, {}, {}, PlayMode::all)));
    StarringApi::refused = {QStringLiteral("b")};
    const Outcome refused = test::awaitTask(services.toggleCurrentSongStarQuietly());
    settle();
    EXPECT_EQ(StarringApi::sent, QStringList{"unstar b"}) << "the song's own star decides, not a button";
    // The refused unstar leaves the local star in place, so the row still agrees with the server.
    EXPECT_TRUE(starredOf(QStringLiteral("b")).has_value());
    EXPECT_TRUE(refused.isNone()) << "a refusal stays quiet";

    StarringApi::refused.clear();
    StarringApi::sent.clear();
    test::awaitTask(services.toggleCurrentSongStarQuietly());
    settle();
    EXPECT_EQ(StarringApi::sent, QStringList{"unstar b"});
    EXPECT_FALSE(player.currentSong()->starred);
    // The accepted unstar was read back into the current song, so the next toggle goes the other
    // way and sends a star.
    test::awaitTask(services.toggleCurrentSongStarQuietly());
    EXPECT_EQ(StarringApi::sent, (QStringList{"unstar b", "star b"}));

    device->currentServerId.reset();
    EXPECT_EQ(test::awaitTask(services.toggleCurrentSongStarQuietly()),
              Outcome::warning(msg::notConnectedToMusicService.text()))
        << "not being connected is still told";
}

TEST_F(ServerActionsTest, NoServerOrNoSongsAnswersFalse)
{
    // An empty list counts as a failure, with the same message as a refused song.
    const WithOutcome<bool> none = test::awaitTask(markSongsFavourite(servers, database, player, true, {}));
    EXPECT_FALSE(none.value);
    EXPECT_EQ(none.outcome, Outcome::info(msg::operationFailed.text()));
    const WithOutcome<bool> silent = test::awaitTask(markSongsFavourite(servers, database, player, true, {}, false));
    EXPECT_FALSE(silent.value);
    EXPECT_TRUE(silent.outcome.isNone()) << "silent without notify";

    // Without a current server the song is not sent, and the outcome is a warning of its own
    // instead of the general failure message.
    device->currentServerId.reset();
    const WithOutcome<bool> unconnected = test::awaitTask(markSongsFavourite(servers, database, player, true, {QStringLiteral("a")}));
    EXPECT_FALSE(unconnected.value);
    EXPECT_TRUE(StarringApi::sent.isEmpty());
    EXPECT_EQ(unconnected.outcome, Outcome::warning(msg::notConnectedToMusicService.text()));
    EXPECT_TRUE(shownToasts().isEmpty());
}

TEST_F(ServerActionsTest, PlayingWaitsForTheRestoredQueueAndIsThrottled)
{
    // The page goes into the queue's id, "album=1" or "album=2", which tells whose request built
    // the queue. Index 1 of a and b makes b the first song played.
    auto request = [this](const QString& page) {
        return PlayRequest{{stored(QStringLiteral("a")), stored(QStringLiteral("b"))}, 1, {QStringLiteral("album"), page, {}},
                           PlayMode::all, {}};
    };
    // The players are not initialised yet. The request is turned down with a message and not kept
    // for later, so the test has to send it again after initPlayer().
    const Outcome early = test::awaitTask(startPlayRequest(player, database, prompts, request(QStringLiteral("1"))));
    EXPECT_EQ(played(), 0);
    EXPECT_EQ(early, Outcome::info(msg::connectingToServer.text()));
    EXPECT_TRUE(shownToasts().isEmpty());

    initPlayer();
    // The test has not advanced the clock since the early request, so this start going through
    // shows that the rejected one opened no throttle window.
    test::awaitTask(startPlayRequest(player, database, prompts, request(QStringLiteral("1"))));
    EXPECT_EQ(player.currentSong()->itemId.text(), QStringLiteral("b")) << "the queue starts at the chosen song";
    clock->advance(499ms);
    test::awaitTask(startPlayRequest(player, database, prompts, request(QStringLiteral("2"))));
    EXPECT_EQ(played(), 1) << "a second start within 500 ms is dropped";
    EXPECT_EQ(player.queue()->id, QStringLiteral("album=1"));
    // 499 + 1 = 500 ms after the first start, which is no longer inside the window. It also shows
    // that the dropped request did not restart the window, or this one would come only 1 ms later.
    clock->advance(1ms);
    test::awaitTask(startPlayRequest(player, database, prompts, request(QStringLiteral("2"))));
    EXPECT_EQ(played(), 2);
    EXPECT_EQ(player.queue()->id, QStringLiteral("album=2"));
}

TEST_F(ServerActionsTest, PlayRequestChecksComeInOrder)
{
    test::LoggedLines log;
    initPlayer();
    int page = 0;
    // Each start gets a fresh page number and so its own queue id, which makes it a new queue and
    // not the loaded one again. Clearing `asked` first leaves only the questions of this start.
    auto start = [&](bool closed = false) -> Outcome {
        asked.clear();
        clock->advance(1s); // outside the throttle window of the previous start
        PlayRequest r{{stored(QStringLiteral("a")), stored(QStringLiteral("b"))}, 0,
                      {QStringLiteral("album"), QString::number(++page), {}}, PlayMode::all, {}};
        if (closed)
            r.isOriginClosed = [] { return true; };
        return test::awaitTask(startPlayRequest(player, database, prompts, std::move(r)));
    };

    // A request whose origin has closed ends without playback, and no outcome is checked for it.
    start(true);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(played(), 0);

    // The connection stays mobile for the rest of the test, so the later steps differ only in the
    // answers and the setting.
    connectivity.publish({ConnectivityResult::mobile});
    start();
    EXPECT_EQ(asked, QStringList{"confirmMobileNetworkPlayback"});
    EXPECT_EQ(played(), 0) << "declined: nothing is built";
    mobileAnswer = true;
    start();
    EXPECT_EQ(asked, QStringList{"confirmMobileNetworkPlayback"});
    EXPECT_EQ(played(), 1);
    // The setting replaces the question, so from here on `mobileAnswer` plays no part.
    settings.transform.get().allowMobileStream = true;
    start();
    EXPECT_TRUE(asked.isEmpty()) << "no question when mobile streaming is allowed";
    EXPECT_EQ(played(), 2);

    // Refused audio permission stops the start with a warning and a log line; the count stays at
    // 2.
    audioAllowed = false;
    EXPECT_EQ(start(), Outcome::warning(msg::noPermission.text()));
    EXPECT_EQ(played(), 2);
    EXPECT_TRUE(log.text().contains(QStringLiteral("No audio permission")));

    // Refused notification permission is only logged: playback goes ahead, the count reaches 3 and
    // the outcome is empty.
    audioAllowed = true;
    notificationsAllowed = false;
    overlay.clear();
    EXPECT_TRUE(start().isNone());
    EXPECT_EQ(played(), 3);
    EXPECT_TRUE(log.text().contains(QStringLiteral("No notification permission")));
    EXPECT_TRUE(overlay.isEmpty()) << "the overlay is the caller's";
    EXPECT_TRUE(shownToasts().isEmpty());
}

TEST_F(ServerActionsTest, ChosenLyricsAreAppliedAndConfirmedWhenAnAddressIsSet)
{
    const LyricsInfo candidate{QStringLiteral("T"), QStringLiteral("Ann"), QStringLiteral("cand-1"),
                               QStringLiteral("Custom API"), QString()};
    QStringList loaded;
    // `loaded` records each run of the loader, which shows whether the full text was fetched at
    // all and for which candidate id.
    const LyricsLoader load = [&loaded](LyricsInfo c) -> QCoro::Task<QString> {
        loaded << QStringLiteral("loadLyrics ") + c.id;
        co_return QStringLiteral("[00:01.00]full text");
    };
    EXPECT_TRUE(test::awaitTask(applyChosenLyrics(outsideHttp, player, load, candidate)).isNone());
    EXPECT_TRUE(loaded.isEmpty()) << "nothing without a current song";

    initPlayer();
    test::awaitTask(player.playQueue(PlayQueue({toQueueSong(stored(QStringLiteral("a")))}, 0, {}, {}, PlayMode::all)));
    test::FakeHttpServer service;
    // The route exists before any address is configured, so a confirmation sent too early would
    // show up in requests(). Its status 500 makes a confirmation fail.
    service.route("POST", QStringLiteral("/confirm"), test::FakeReply::text("no", "text/plain", 500));
    // Three spaces count as no address: the lyrics are still published, and the outcome is empty.
    settings.customApi.get().lyricConfirmUrl = QStringLiteral("   ");
    EXPECT_TRUE(test::awaitTask(applyChosenLyrics(outsideHttp, player, load, candidate)).isNone());
    settle();
    EXPECT_EQ(loaded, QStringList{"loadLyrics cand-1"});
    ASSERT_EQ(lyrics.size(), 1);
    EXPECT_EQ(lyrics.first().rowKey, RowKey(stored(QStringLiteral("a")).rowId));
    EXPECT_TRUE(lyrics.first().overwrite);
    EXPECT_EQ(lyrics.first().lyrics, QStringLiteral("[00:01.00]full text"));
    EXPECT_TRUE(service.requests().isEmpty()) << "a blank address confirms nothing";

    settings.customApi.get().lyricConfirmUrl = service.url(QStringLiteral("/confirm"));
    const Outcome refused = test::awaitTask(applyChosenLyrics(outsideHttp, player, load, candidate));
    settle();
    ASSERT_EQ(service.requests().size(), 1);
    // The first event is still in the list, so 2 means one more was published by this call.
    EXPECT_EQ(lyrics.size(), 2) << "applied even though the service refused";
    EXPECT_EQ(refused, Outcome::error(msg::confirmationFailed.text()));
    EXPECT_TRUE(shownToasts().isEmpty());
    const auto body = nlohmann::json::parse(service.requests().first().body.toStdString());
    // "A" is the playing song's title; the candidate's own title, "T", is not what gets sent.
    EXPECT_EQ(body["title"], "A");
    EXPECT_EQ(body["lyrics"], "[00:01.00]full text");
    EXPECT_FALSE(body.contains("lyricsId"));
}

TEST_F(ServerActionsTest, LyricsAreCopiedShiftedFromTheSavedOnesFirst)
{
    test::MemoryClipboard clipboard;
    EXPECT_FALSE(test::awaitTask(copyCurrentLyricsWithOffset(servers, database, player, 1500)));
    EXPECT_TRUE(clipboard.held.isEmpty()) << "nothing without a current song";

    SongEntity a = stored(QStringLiteral("a"));
    a.lyric = QStringLiteral("[00:10.000]from the server");
    test::awaitTask(SongQueries(database).saveSongsWithLocalState({a}));
    initPlayer();
    test::awaitTask(player.playQueue(PlayQueue({toQueueSong(a)}, 0, {}, {}, PlayMode::all)));
    // Leaves just the copy's own toast for the comparison below. Unlike the other actions here,
    // copying reports its success through the toast centre.
    toasts.clear();
    EXPECT_TRUE(test::awaitTask(copyCurrentLyricsWithOffset(servers, database, player, 1500)));
    // The expected text comes from applyLyricsOffset() itself, so this checks which lyrics and
    // which offset are used, not how a time tag is shifted.
    EXPECT_EQ(clipboard.held, applyLyricsOffset(QStringLiteral("[00:10.000]from the server"), 1500));
    EXPECT_EQ(shownToasts(), (QList<Toast>{{ToastKind::success, msg::copySuccess.text()}}));

    // Saved lyrics now stand beside the server's, and the copy takes the saved ones: the 20 s line
    // is shifted by -500, not the 10 s line.
    test::awaitTask(SongQueries(database).saveLyricsOffset(a.rowId, 0, QStringLiteral("[00:20.000]saved")));
    test::awaitTask(copyCurrentLyricsWithOffset(servers, database, player, -500));
    EXPECT_EQ(clipboard.held, applyLyricsOffset(QStringLiteral("[00:20.000]saved"), -500));

    toasts.clear();
    test::awaitTask(SongQueries(database).saveLyricsOffset(a.rowId, 0, QStringLiteral("  ")));
    // Empties the clipboard of the previous copy, so that finding it empty afterwards means
    // nothing was written.
    clipboard.held.clear();
    EXPECT_FALSE(test::awaitTask(copyCurrentLyricsWithOffset(servers, database, player, 0)));
    EXPECT_TRUE(clipboard.held.isEmpty()) << "blank saved lyrics win over the server's and copy nothing";
    EXPECT_TRUE(shownToasts().isEmpty());
}

TEST_F(ServerActionsTest, AConfirmedOffsetBecomesTheSavedLyricsOtherwiseTheOffsetIsKept)
{
    const QString lyric = QStringLiteral("[00:10.000]x\n[00:12.000]y");
    SongEntity a = stored(QStringLiteral("a"));
    a.lyric = lyric;
    test::awaitTask(SongQueries(database).saveSongsWithLocalState({a}));
    initPlayer();
    test::awaitTask(player.playQueue(PlayQueue({toQueueSong(a)}, 0, {}, {}, PlayMode::all)));
    test::FakeHttpServer service;

    // One way a confirmation can go, with what the action returns, what the song's local row then
    // holds and which outcome is reported.
    struct Case {
        const char* name;
        std::optional<int> serviceStatus; // none: no confirm address
        // The offset still to be applied after the call: 2000 while it is merely stored, 0 once it
        // has been worked into the saved lyrics.
        qint64 answered;
        qint64 storedOffset;
        std::optional<QString> savedLyrics;
        Outcome outcome;
    };
    const QString shifted = applyLyricsOffset(lyric, 2000);
    // The cases share one song row that is not reset between them, so the accepted one must stay
    // last: it leaves saved lyrics behind, and the other two expect none.
    const Case cases[] = {
        {"no address", std::nullopt, 2000, 2000, std::nullopt, Outcome::none()},
        {"refused", 500, 2000, 2000, std::nullopt, Outcome::error(msg::confirmationFailed.text())},
        {"accepted", 200, 0, 0, shifted, Outcome::none()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        lyrics.clear();
        settings.customApi.get().lyricConfirmUrl = c.serviceStatus ? std::optional(service.url(QStringLiteral("/confirm")))
                                                            : std::nullopt;
        if (c.serviceStatus)
            service.route("POST", QStringLiteral("/confirm"), test::FakeReply::text("", "text/plain", *c.serviceStatus));
        // The second case starts with 2000 already stored by the first and still expects 2000, not
        // 4000: the offset is replaced, not added up.
        const WithOutcome<qint64> answer = test::awaitTask(confirmLyricsOffset(database, outsideHttp, player, 2000));
        EXPECT_EQ(answer.value, c.answered);
        EXPECT_EQ(answer.outcome, c.outcome);
        settle();
        const LocalSong local = *stored(QStringLiteral("a")).localSong;
        EXPECT_EQ(local.lyricOffset, c.storedOffset);
        EXPECT_EQ(local.savedLyrics, c.savedLyrics);
        EXPECT_TRUE(shownToasts().isEmpty());
        // Only the accepted case changes the lyrics themselves, so only there is an event
        // published for them.
        EXPECT_EQ(lyrics.size(), c.savedLyrics ? 1 : 0);
    }
    // The case without an address sends nothing, which leaves one request each for the refused and
    // the accepted case. The last one carries the text already shifted by 2000.
    ASSERT_EQ(service.requests().size(), 2);
    EXPECT_EQ(nlohmann::json::parse(service.requests().last().body.toStdString())["lyrics"], shifted.toStdString());
}
