/*
 * Checks both directions of the status bar channel, along with the button lists and window title
 * derived from playback. Outgoing calls go through the service to a recording host, which keeps
 * each call and answers with success, an error or not implemented. Incoming presses are sent to
 * the application end, where the registered handler turns them into hot key actions run on a
 * scripted player. Tests that press buttons must call registerHandler() first; failures are read
 * back from the log.
 */
#include "core/logging/Log.h"
#include "core/settings/SettingsSections.h"
#include "core/native/MethodChannel.h"
#include "core/shell/TvMode.h"
#include "core/shell/WindowModeBloc.h"
#include "library/desktop/DesktopNowPlayingSurfaces.h"
#include "library/desktop/NowPlayingWindowTitle.h"
#include "library/desktop/StatusBarButtons.h"
#include "library/desktop/StatusBarService.h"
#include "library/hotkeys/AppNavigator.h"
#include "library/hotkeys/HotKeyActions.h"
#include "playback/volume/VolumeBloc.h"
#include "server/registry/ServerRegistry.h"
#include "tests/playback/player/ScriptedPlayback.h"

#include "FakeWindowManager.h"

#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;

namespace {

// The host end of the strip's channel: records each call and answers as told.
class RecordingHost {
public:
    // How the host replies from now on; a test may change it between calls.
    enum class Answer { success, error, notImplemented };

    RecordingHost()
    {
        // The call is recorded before the answer is chosen, so refused calls count as well. The
        // lambda keeps this, so the host must stay where it was built.
        channel.setMethodCallHandler([this](MethodCall call) -> QCoro::Task<QVariant> {
            calls << call;
            if (answer == Answer::error)
                throw PlatformChannelError(QStringLiteral("E"), QStringLiteral("host said no"));
            if (answer == Answer::notImplemented)
                throw MethodNotImplementedError(channel.name(), call.method);
            co_return QVariant();
        });
    }

    MethodChannel channel{QString::fromLatin1(StatusBarService::kChannelName), ChannelEnd::host};
    QList<MethodCall> calls;
    Answer answer = Answer::success;
};

// Fills the navigator slot that runHotKeyAction needs; it stays at the root and ignores each
// request to move.
class NoNavigation : public AppNavigator {
public:
    QString currentLocation() const override { return QStringLiteral("/"); }
    bool canPop() const override { return false; }
    void pop() override {}
    void go(const QString&) override {}
    void push(const QString&, const QVariantMap&) override {}
    QCoro::Task<> settled() override { co_return; }
};

// The invalid QVariant that stands for null in the expected argument maps.
QVariant nullValue() { return QVariant(); }

class StatusBarServiceTest : public ScriptedPlaybackFixture {
protected:
    void SetUp() override
    {
        ScriptedPlaybackFixture::SetUp();
        initLogger(true); // the handler's failure report is a debug line
        // Built here and not as a plain member, because it takes the controller and its settings
        // after the base fixture has been set up.
        volume = std::make_unique<VolumeBloc>(controller, playerEvents, controller.settings());
    }
    void TearDown() override
    {
        // Goes before the base teardown, since it was built on the base fixture's controller and
        // events.
        volume.reset();
        shutdownLogger();
        ScriptedPlaybackFixture::TearDown();
    }
    QString log()
    {
        // Flushed first, so that lines still waiting to be written are in the text that is
        // searched.
        flushLog();
        return loadLatestLog().value_or(QString());
    }
    // The host presses a strip button; the answer must be null.
    void press(const QVariant& arguments, const QString& method = QStringLiteral("playControl"))
    {
        // Addressed to the application end, the opposite of the host's own end, so the registered
        // handler receives it and not RecordingHost.
        const MethodReply reply = awaitTask(MethodChannel::send(QString::fromLatin1(StatusBarService::kChannelName),
                                                                ChannelEnd::application, {method, arguments}));
        EXPECT_EQ(reply, MethodReply{}) << "always answered with no value";
        // Runs what the press left in the event queue before the test looks at the player.
        drainEvents();
    }
    // Short form for a well-formed press: press("next") sends playControl with the map {type:
    // next}.
    void press(const char* type) { press(QVariantMap{{QStringLiteral("type"), QString::fromLatin1(type)}}); }
    void registerHandler()
    {
        // The action context is put together anew on each press from the fixture's members, so the
        // volume bloc must exist by the time a button is pressed.
        registerStatusBarHandler(service, [this](HotKeyAction action) {
            return runHotKeyAction({controller, *volume, windowMode, sharedUiState, navigator, servers, database, tvMode},
                                   action);
        });
    }

    FakeWindowManager window;
    // Takes window in its initializer, so window has to be declared above it.
    WindowModeBloc windowMode{window, QSizeF(1000, 600), [](double, double) {}, QStringLiteral("Vantelo")};
    std::unique_ptr<VolumeBloc> volume;
    NoNavigation navigator;
    TvMode tvMode;
    ServerRegistry servers;
    RecordingHost host;
    StatusBarService service;
};

QueueSong songNamed(const char* title, bool starred = false, bool radio = false)
{
    QueueSong song;
    song.title = QString::fromUtf8(title);
    song.starred = starred;
    // A stream address is the one thing that makes the song a radio station here.
    if (radio)
        song.streamUrl = QStringLiteral("http://radio.example/live");
    return song;
}

} // namespace

// Goes through both lists by play state, star and radio. The starred radio song shows the
// difference: the media session list drops the fourth button, while the settings page keeps it as
// unlove. Without a song both lists offer love.
TEST(StatusBarButtonsTest, ListsFollowPlayStateStarAndRadio)
{
    const QueueSong plain = songNamed("a");
    const QueueSong starred = songNamed("b", true);
    const QueueSong radio = songNamed("r", true, true);
    struct Row {
        StatusBarButtonsFor list;
        bool playing;
        const QueueSong* song;
        QStringList expected;
    };
    const auto session = StatusBarButtonsFor::mediaSession;
    const auto settings = StatusBarButtonsFor::settingsPage;
    const Row rows[] = {
        {session, true, &plain, {"previous", "pause", "next", "love"}},
        {session, false, &starred, {"previous", "play", "next", "unlove"}},
        {session, false, nullptr, {"previous", "play", "next", "love"}},
        {session, true, &radio, {"previous", "pause", "next"}},
        {settings, true, &radio, {"previous", "pause", "next", "unlove"}},
        {settings, false, nullptr, {"previous", "play", "next", "love"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(statusBarButtons(row.list, row.playing, row.song), row.expected)
            << row.expected.join(u' ').toStdString();
}

TEST(NowPlayingWindowTitleTest, PlayStateAndTitleOrProductName)
{
    const QueueSong song = songNamed("Blue");
    EXPECT_EQ(nowPlayingWindowTitle(true, &song), QStringLiteral("Playing - Blue"));
    EXPECT_EQ(nowPlayingWindowTitle(false, nullptr), QStringLiteral("Paused - Vantelo"));
}

// Reads the exact method names and argument maps the host receives. With no buttons and a width of
// 420 the map is {buttons: null, width: 420}, so an absent value still has its key.
TEST_F(StatusBarServiceTest, SendsCarryBothKeysNullWhenAbsent)
{
    awaitTask(sendStatusBarButtons(&service, std::nullopt, 420.0));
    // The width is left to its default argument, which must arrive as a null entry.
    awaitTask(sendStatusBarButtons(&service, QStringList{"previous", "play"}));
    awaitTask(updateStatusBarLyric(&service, QStringLiteral("line")));
    awaitTask(hideStatusBarItems(&service));
    ASSERT_EQ(host.calls.size(), 4);
    EXPECT_EQ(host.calls[0].method, QStringLiteral("showStatusItems"));
    EXPECT_EQ(host.calls[0].arguments,
              QVariant(QVariantMap{{QStringLiteral("buttons"), nullValue()}, {QStringLiteral("width"), 420.0}}));
    const QVariantMap buttonsOnly = host.calls[1].arguments.toMap();
    EXPECT_EQ(buttonsOnly.value(QStringLiteral("buttons")), QVariant(QVariantList{"previous", "play"}));
    // value() also returns a null variant for a missing key, so the key itself has to be checked
    // as well.
    EXPECT_TRUE(buttonsOnly.contains(QStringLiteral("width")));
    EXPECT_TRUE(buttonsOnly.value(QStringLiteral("width")).isNull());
    EXPECT_EQ(host.calls[2].method, QStringLiteral("updateLyrics"));
    EXPECT_EQ(host.calls[2].arguments, QVariant(QVariantMap{{QStringLiteral("lyric"), QStringLiteral("line")}}));
    EXPECT_EQ(host.calls[3].method, QStringLiteral("hideStatusItems"));
}

// Runs the three senders against both kinds of refusal; each awaited call must finish normally and
// leave its reason in the log.
TEST_F(StatusBarServiceTest, HostFailuresAreLoggedAndNeverReachTheCaller)
{
    for (const RecordingHost::Answer answer : {RecordingHost::Answer::error, RecordingHost::Answer::notImplemented}) {
        host.answer = answer;
        EXPECT_NO_THROW(awaitTask(sendStatusBarButtons(&service, std::nullopt, 300.0)));
        EXPECT_NO_THROW(awaitTask(hideStatusBarItems(&service)));
        EXPECT_NO_THROW(awaitTask(updateStatusBarLyric(&service, QStringLiteral("x"))));
    }
    // Read once after both rounds, so it holds the host's own message from the first and the
    // missing method's name from the second.
    const QString text = log();
    EXPECT_TRUE(text.contains(QStringLiteral("Failed to show status items: host said no")));
    EXPECT_TRUE(text.contains(QStringLiteral("Failed to hide status items: host said no")));
    EXPECT_TRUE(text.contains(QStringLiteral("Failed to update lyrics: host said no")));
    EXPECT_TRUE(text.contains(QStringLiteral("Failed to update lyrics: No implementation found for method updateLyrics")));
}

TEST_F(StatusBarServiceTest, StartUpShowsTheStoredWidthOnlyWhenSwitchedOn)
{
    SectionHolder<PlayerSettings>& player = controller.settings().player;
    // Stored before the feature is switched on, to show that a width alone sends nothing.
    player.get().macStatusBarWidth = 360;
    awaitTask(showStatusBarAtStartup(&service, player));
    EXPECT_TRUE(host.calls.isEmpty()) << "switched off: nothing on the channel";
    player.get().enableStatusBarLyric = true;
    awaitTask(showStatusBarAtStartup(&service, player));
    ASSERT_EQ(host.calls.size(), 1);
    EXPECT_EQ(host.calls[0].arguments,
              QVariant(QVariantMap{{QStringLiteral("buttons"), nullValue()}, {QStringLiteral("width"), 360.0}}));
}

// The host listens although no service is built, so a stray send would show up in its calls.
TEST(StatusBarSendersTest, NothingIsSentBeforeTheServiceExists)
{
    RecordingHost host;
    awaitTask(sendStatusBarButtons(nullptr, QStringList{"play"}, 300.0));
    awaitTask(updateStatusBarLyric(nullptr, QStringLiteral("x")));
    EXPECT_TRUE(host.calls.isEmpty());
}

// A provider that returns null means no status bar; one that returns the service sends the buttons
// through it. The radio song yields the three-button session list, and its title goes to the
// window.
TEST_F(StatusBarServiceTest, MediaSessionSurfacesSendTheSessionListAndSetTheTitle)
{
    DesktopNowPlayingSurfaces stripless(window, [] { return nullptr; });
    EXPECT_FALSE(stripless.hasStatusBar());
    DesktopNowPlayingSurfaces surfaces(window, [this] { return &service; });
    EXPECT_TRUE(surfaces.hasStatusBar());
    const QueueSong radio = songNamed("Station", false, true);
    surfaces.sendStatusBarButtons(true, &radio);
    surfaces.setNowPlayingTitle(true, &radio);
    // The surface's send is not awaited, so the queue has to run before the host's calls are
    // counted.
    drainEvents();
    ASSERT_EQ(host.calls.size(), 1);
    EXPECT_EQ(host.calls[0].arguments.toMap().value(QStringLiteral("buttons")),
              QVariant(QVariantList{"previous", "pause", "next"}));
    EXPECT_EQ(window.title, QStringLiteral("Playing - Station"));
}

// Both button types toggle, whatever their name says: pause on a stopped renderer starts it, and
// play on a playing one stops it.
TEST_F(StatusBarServiceTest, PlayAndPauseToggleTheCurrentBackend)
{
    registerHandler();
    init();
    play(storeSongs({"a", "b"}));
    // Moves playback to the DLNA renderer, so the presses must act on dlna and not on the local
    // player.
    awaitTask(controller.switchPlayerBackend(OutputDevice{PlayerType::dlna, ConnectingState::disconnected, "r", "R"}));
    // The scripted renderer's "playing" stands for playing or transitioning.
    struct Row {
        const char* type;
        bool rendererPlaying;
        bool playingAfter;
    };
    const Row rows[] = {{"pause", true, false}, {"pause", false, true}, {"play", true, false}, {"play", false, true}};
    for (const Row& row : rows) {
        // Sets the renderer's state directly before each press, so no row depends on the one
        // before.
        dlna.playing = row.rendererPlaying;
        press(row.type);
        EXPECT_EQ(dlna.playing, row.playingAfter) << row.type << " while playing=" << row.rendererPlaying;
    }
}

TEST_F(StatusBarServiceTest, NextAndPreviousSkipAndOtherCallsChangeNothing)
{
    registerHandler();
    init();
    play(storeSongs({"a", "b"}));
    press("next");
    EXPECT_EQ(controller.currentSong()->itemId.text(), QStringLiteral("b"));
    press("previous");
    EXPECT_EQ(controller.currentSong()->itemId.text(), QStringLiteral("a"));

    // Forgets the calls made by the two skips, so the check below covers just the three presses
    // that follow.
    local.calls.clear();
    // A valid type under another method name: were the method not checked, this would skip to b.
    press(QVariantMap{{QStringLiteral("type"), QStringLiteral("next")}}, QStringLiteral("somethingElse"));
    press("dance");
    // Arguments that are not a map must still get a null answer, which press() checks.
    press(QVariant(QStringLiteral("not a map")));
    EXPECT_EQ(controller.currentSong()->itemId.text(), QStringLiteral("a"));
    EXPECT_TRUE(local.calls.isEmpty());
    const QString text = log();
    EXPECT_TRUE(text.contains(QStringLiteral("Unknown status bar button type: dance")));
    EXPECT_TRUE(text.contains(QStringLiteral("Error Occurred: ")));
}

// Nothing has been played, so there is no current song to star. Both presses must end quietly,
// without a player call or a logged error.
TEST_F(StatusBarServiceTest, LoveWithoutASongDoesNothing)
{
    registerHandler();
    init();
    press("love");
    press("unlove");
    EXPECT_TRUE(local.calls.isEmpty());
    EXPECT_FALSE(log().contains(QStringLiteral("Error Occurred")));
}
