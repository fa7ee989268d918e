#include "core/bus/AppEventBus.h"
#include "core/platform/Connectivity.h"
#include "core/settings/CustomApiConfig.h"
#include "core/settings/TransformSettings.h"
#include "core/text/ToastCenter.h"
#include "library/actions/ActionMessages.h"
#include "playback/player/PlaybackMessages.h"
#include "library/actions/ChosenLyrics.h"
#include "library/actions/FavouriteSongs.h"
#include "library/actions/PlayRequests.h"
#include "model/events/AppEvents.h"
#include "server/clients/ServerApiFactory.h"
#include "server/core/PlaybackSide.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/SongQueries.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "FakeHttpServer.h"
#include "fakes/TestServerRecords.h"
#include "FakeServerApi.h"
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
    static inline QSet<QString> refused;
    static inline QStringList sent;

protected:
    QCoro::Task<bool> sendStar(ItemTarget target) override { co_return answer(QStringLiteral("star "), target); }
    QCoro::Task<bool> sendUnstar(ItemTarget target) override { co_return answer(QStringLiteral("unstar "), target); }

private:
    static bool answer(const QString& what, const ItemTarget& target)
    {
        sent << what + target.songId.value_or(QString());
        return !refused.contains(*target.songId);
    }
};

// Playback as the actions see it, with the answers each test picks.
class ScriptedPlayback : public PlaybackSide {
public:
    QStringList calls;
    std::optional<SongEntity> song;
    bool ready = true;
    bool mobileAnswer = false;
    bool audioAllowed = true;
    bool notificationsAllowed = true;
    qsizetype queueSize = 2;
    int played = 0;

    void clearPlayQueue() override { calls << QStringLiteral("clearPlayQueue"); }
    void stopCurrentPlayer() override { calls << QStringLiteral("stopCurrentPlayer"); }
    std::optional<SongEntity> currentSong() const override { return song; }
    QCoro::Task<> reloadCurrentQueueSong() override
    {
        calls << QStringLiteral("reloadCurrentQueueSong");
        co_return;
    }
    bool serverReady() const override { return ready; }
    QCoro::Task<std::optional<BuiltPlayQueue>> buildPlayQueue(PlayRequest request) override
    {
        calls << QStringLiteral("buildPlayQueue %1").arg(request.songs.size());
        co_return BuiltPlayQueue{queueSize, [this] { ++played; }};
    }
    QCoro::Task<QString> loadLyrics(LyricsInfo candidate) override
    {
        calls << QStringLiteral("loadLyrics ") + candidate.id;
        co_return QStringLiteral("[00:01.00]full text");
    }
    QCoro::Task<bool> confirmMobileNetworkPlayback() override
    {
        calls << QStringLiteral("confirmMobileNetworkPlayback");
        co_return mobileAnswer;
    }
    QCoro::Task<bool> requestAudioPermission() override { co_return audioAllowed; }
    QCoro::Task<bool> requestNotificationPermission() override { co_return notificationsAllowed; }
};

struct Toast {
    ToastKind kind;
    QString text;
    bool operator==(const Toast&) const = default;
};

class ServerActionsTest : public ::testing::Test {
protected:
    ServerActionsTest()
    {
        toasts.clear();
        test::awaitTask(openLibraryDatabase(database));
        test::awaitTask(SongQueries(database).saveSongsWithLocalState(
            {test::LibraryFixture::song(QStringLiteral("a"), QStringLiteral("A")),
             test::LibraryFixture::song(QStringLiteral("b"), QStringLiteral("B")),
             test::LibraryFixture::song(QStringLiteral("c"), QStringLiteral("C"))}));
        for (MusicServerType kind : kAllServerTypes)
            registerServerApiFactory(kind, [](ServerConfig& config, const ServerHttpClients& http) {
                return std::make_unique<StarringApi>(config, http);
            });
        NewServerConfigOptions options;
        options.id = QStringLiteral("S1");
        options.username = QStringLiteral("ann");
        ServerConfigPtr server = newServerConfig({}, {}, MusicServerType::subsonic, options);
        device = newClientDevice(test::testDeviceIdentity(), {server}, QStringLiteral("S1"));
        servers.attachClientDevice(device);
        currentServerEntry(servers)->setLineChosen(true);
        StarringApi::refused.clear();
        StarringApi::sent.clear();
        installPlaybackSide(playback);
        transformSettingsHolder().set(TransformSettings{});
        customApiConfigHolder().set(CustomApiConfig{});

        QObject::connect(&toasts, &ToastCenter::loadingChanged, &context, [this] {
            overlay << (toasts.loadingVisible() ? toasts.loadingMessage() + QStringLiteral(" @") +
                                                      QString::number(toasts.loadingProgress(), 'f', 2)
                                                : QStringLiteral("closed"));
        });
        eventsOfType<LibraryItemsUpdatedEvent>().listen(&context, [this](const LibraryItemsUpdatedEvent& event) {
            for (const Song& song : event.songs.value_or(QList<Song>{}))
                updated << song.id;
            ++updateEvents;
        });
        eventsOfType<SongLyricsFoundEvent>().listen(&context,
                                                    [this](const SongLyricsFoundEvent& event) { lyrics << event; });
    }
    ~ServerActionsTest() override
    {
        clock->advance(1s); // frees the process-wide playback throttle for the next test
        servers.detachClientDevice();
        for (MusicServerType kind : kAllServerTypes)
            registerServerApiFactory(kind, {});
        installPlaybackSide(nullptr);
        publishConnectivity({});
        toasts.clear();
    }

    QList<Toast> shownToasts() const
    {
        QList<Toast> shown;
        for (int row = 0; row < toasts.count(); ++row)
            shown.append(Toast{toasts.kindAt(row), toasts.messageAt(row)});
        return shown;
    }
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

    test::TempAppDirs dirs;
    test::ScopedFakeClock clock;
    ServerRegistry servers;
    LibraryDatabase database;
    NativeHttpClientHolder outsideHttp;
    ToastCenter& toasts = ToastCenter::instance();
    ClientDevicePtr device;
    std::shared_ptr<ScriptedPlayback> playback = std::make_shared<ScriptedPlayback>();
    QObject context;
    QStringList overlay;
    QStringList updated;
    int updateEvents = 0;
    QList<SongLyricsFoundEvent> lyrics;
};

} // namespace

TEST_F(ServerActionsTest, OneSongIsStarredWithoutProgressAndAnnounced)
{
    EXPECT_TRUE(test::awaitTask(markSongsFavourite(servers, database, true, {QStringLiteral("b")})));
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
    StarringApi::refused = {QStringLiteral("b")};
    EXPECT_FALSE(test::awaitTask(markSongsFavourite(servers, database, true, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})));
    settle();
    EXPECT_EQ(StarringApi::sent, (QStringList{"star a", "star b"}));
    EXPECT_EQ(overlay, (QStringList{"0/3 @0.00", "1/3 @0.33", "closed"}));
    EXPECT_TRUE(starredOf(QStringLiteral("a"))) << "the server keeps it starred, so does the local copy";
    EXPECT_FALSE(starredOf(QStringLiteral("b")));
    EXPECT_FALSE(starredOf(QStringLiteral("c")));
    EXPECT_EQ(updated, QStringList{"a"});
    EXPECT_EQ(shownToasts(), (QList<Toast>{{ToastKind::info, msg::operationFailed.text()}}));
}

TEST_F(ServerActionsTest, UnstarClearsTheRowsAndReloadsTheCurrentSong)
{
    test::awaitTask(SongQueries(database).starSongRow(QStringLiteral("a"), QStringLiteral("S1")));
    test::awaitTask(SongQueries(database).starSongRow(QStringLiteral("c"), QStringLiteral("S1")));
    playback->song = test::LibraryFixture::song(QStringLiteral("c"), QStringLiteral("C"));
    EXPECT_TRUE(test::awaitTask(markSongsFavourite(servers, database, false, {QStringLiteral("a"), QStringLiteral("c")}, false)));
    settle();
    EXPECT_EQ(StarringApi::sent, (QStringList{"unstar a", "unstar c"}));
    EXPECT_FALSE(starredOf(QStringLiteral("a")));
    EXPECT_FALSE(starredOf(QStringLiteral("c")));
    EXPECT_EQ(playback->calls, QStringList{"reloadCurrentQueueSong"});
    EXPECT_EQ(updateEvents, 0) << "nothing announced without notify";
}

TEST_F(ServerActionsTest, NoServerOrNoSongsAnswersFalse)
{
    EXPECT_FALSE(test::awaitTask(markSongsFavourite(servers, database, true, {})));
    EXPECT_EQ(shownToasts(), (QList<Toast>{{ToastKind::info, msg::operationFailed.text()}}));
    toasts.clear();
    EXPECT_FALSE(test::awaitTask(markSongsFavourite(servers, database, true, {}, false)));
    EXPECT_TRUE(shownToasts().isEmpty()) << "silent without notify";

    device->currentServerId.reset();
    EXPECT_FALSE(test::awaitTask(markSongsFavourite(servers, database, true, {QStringLiteral("a")})));
    EXPECT_TRUE(StarringApi::sent.isEmpty());
    EXPECT_EQ(shownToasts(), (QList<Toast>{{ToastKind::warning, msg::notConnectedToMusicService.text()}}));
}

TEST_F(ServerActionsTest, PlayingWaitsForTheRestoredQueueAndIsThrottled)
{
    playback->ready = false;
    runWhenServerReady(BuiltPlayQueue{1, [this] { ++playback->played; }});
    EXPECT_EQ(playback->played, 0);
    EXPECT_EQ(shownToasts(), (QList<Toast>{{ToastKind::info, msg::connectingToServer.text()}}));

    playback->ready = true;
    const BuiltPlayQueue queue{1, [this] { ++playback->played; }};
    runWhenServerReady(queue);
    clock->advance(499ms);
    runWhenServerReady(queue);
    EXPECT_EQ(playback->played, 1) << "a second start within 500 ms is dropped";
    clock->advance(1ms);
    runWhenServerReady(queue);
    EXPECT_EQ(playback->played, 2);
}

TEST_F(ServerActionsTest, PlayRequestChecksComeInOrder)
{
    test::LoggedLines log;
    const PlayRequest request{{Song(), Song()}, 0, {}};
    auto start = [&](PlayRequest r) {
        playback->calls.clear();
        clock->advance(1s); // outside the throttle window of the previous start
        test::awaitTask(startPlayRequest(std::move(r)));
    };

    PlayRequest closed = request;
    closed.isOriginClosed = [] { return true; };
    start(closed);
    EXPECT_TRUE(playback->calls.isEmpty());

    publishConnectivity({ConnectivityResult::mobile});
    start(request);
    EXPECT_EQ(playback->calls, QStringList{"confirmMobileNetworkPlayback"}) << "declined: nothing is built";
    playback->mobileAnswer = true;
    start(request);
    EXPECT_EQ(playback->calls, (QStringList{"confirmMobileNetworkPlayback", "buildPlayQueue 2"}));
    transformSettings().allowMobileStream = true;
    start(request);
    EXPECT_EQ(playback->calls, QStringList{"buildPlayQueue 2"}) << "no question when mobile streaming is allowed";
    EXPECT_EQ(playback->played, 2);

    playback->audioAllowed = false;
    start(request);
    EXPECT_TRUE(playback->calls.isEmpty());
    EXPECT_EQ(shownToasts().last(), (Toast{ToastKind::warning, msg::noPermission.text()}));
    EXPECT_TRUE(log.text().contains(QStringLiteral("No audio permission")));

    playback->audioAllowed = true;
    playback->notificationsAllowed = false;
    overlay.clear();
    start(request);
    EXPECT_EQ(playback->played, 3);
    EXPECT_TRUE(log.text().contains(QStringLiteral("No notification permission")));
    EXPECT_EQ(overlay.last(), QStringLiteral("closed"));

    playback->queueSize = 0;
    start(request);
    EXPECT_EQ(playback->played, 3) << "an empty queue is not played";
    EXPECT_EQ(overlay.last(), QStringLiteral("closed"));
}

TEST_F(ServerActionsTest, ChosenLyricsAreAppliedAndConfirmedWhenAnAddressIsSet)
{
    const LyricsInfo candidate{QStringLiteral("T"), QStringLiteral("Ann"), QStringLiteral("cand-1"),
                               QStringLiteral("Custom API"), QString()};
    test::awaitTask(applyChosenLyrics(outsideHttp, candidate));
    EXPECT_TRUE(playback->calls.isEmpty()) << "nothing without a current song";

    playback->song = test::LibraryFixture::song(QStringLiteral("a"), QStringLiteral("A"));
    test::FakeHttpServer service;
    service.route("POST", QStringLiteral("/confirm"), test::FakeReply::text("no", "text/plain", 500));
    customApiConfig().lyricConfirmUrl = QStringLiteral("   ");
    test::awaitTask(applyChosenLyrics(outsideHttp, candidate));
    settle();
    EXPECT_EQ(playback->calls, QStringList{"loadLyrics cand-1"});
    ASSERT_EQ(lyrics.size(), 1);
    EXPECT_EQ(lyrics.first().songId, playback->song->rowId);
    EXPECT_TRUE(lyrics.first().overwrite);
    EXPECT_EQ(lyrics.first().lyrics, QStringLiteral("[00:01.00]full text"));
    EXPECT_TRUE(service.requests().isEmpty()) << "a blank address confirms nothing";

    customApiConfig().lyricConfirmUrl = service.url(QStringLiteral("/confirm"));
    test::awaitTask(applyChosenLyrics(outsideHttp, candidate));
    settle();
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_EQ(lyrics.size(), 2) << "applied even though the service refused";
    EXPECT_EQ(shownToasts(), (QList<Toast>{{ToastKind::error, msg::confirmationFailed.text()}}));
    const auto body = nlohmann::json::parse(service.requests().first().body.toStdString());
    EXPECT_EQ(body["title"], "A");
    EXPECT_EQ(body["lyrics"], "[00:01.00]full text");
    EXPECT_FALSE(body.contains("lyricsId"));
}
