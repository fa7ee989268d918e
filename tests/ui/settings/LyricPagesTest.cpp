/*
 * Tests the two lyric settings pages through live QML items, their models and the settings that
 * end up stored. The fixture loads the router next to a now-playing lyric view in one scene, so a
 * pick made on a page can be followed into the neighbouring view. Player state comes from a fake
 * the tests set directly, and calls for the menu-bar strip are recorded at the host end of its
 * channel. Settings a test needs to differ from the defaults are put in place before open(), and
 * the event loop is drained before recorded calls are compared.
 */
#include "SettingsPagesFixture.h"

#include "core/logging/Log.h"
#include "core/native/MethodChannel.h"
#include "library/desktop/StatusBarService.h"
#include "playback/player/NowPlaying.h"
#include "playback/queue/QueueSong.h"
#include "ui/root/QmlTypes.h"
#include "ui/settings/LyricSettingsModel.h"
#include "ui/settings/LyricStyleModel.h"
#include "ui/widgets/LyricViewStyle.h"
#include "ui/widgets/ScreenSettings.h"

#include "ScriptedPlayerBackend.h"

#include <QFont>
#include <QTest>

namespace vantelo::test {
namespace {

// The host end of the menu-bar strip's channel: records every call.
class RecordingStatusBarHost {
public:
    RecordingStatusBarHost()
    {
        // The handler keeps a pointer to this object, so the object must stay where it is while
        // the channel lives. Each call is appended before the empty answer goes back, so the list
        // holds the order of arrival.
        channel.setMethodCallHandler([this](MethodCall call) -> QCoro::Task<QVariant> {
            calls << call;
            co_return QVariant();
        });
    }
    // Uses the service's own channel name with the host end, which is what pairs it with the
    // StatusBarService in the fixture.
    MethodChannel channel{QString::fromLatin1(StatusBarService::kChannelName), ChannelEnd::host};
    QList<MethodCall> calls;
};

// What plays, as the lyric settings page asks it: a local and a renderer back
// end whose states the test sets, and an optional current song.
class FakeNowPlaying : public NowPlaying {
public:
    // The pointer leads into the optional, so it is valid only until the test resets or replaces
    // the song.
    const QueueSong* currentSong() const override { return song ? &*song : nullptr; }
    const PlayQueue* queue() const override { return nullptr; }
    QList<QueueSong> playQueueSongs() const override { return {}; }
    const PlayerBackend* playerForType(std::optional<PlayerType> type) const override
    {
        // An empty type compares unequal to dlna, so a caller that names no type gets the local
        // back end.
        return type == PlayerType::dlna ? &renderer : &local;
    }
    double speedInForce() const override { return 1.0; }
    const PlayerEventStream& announcements() const override { return stream; }

    ScriptedPlayerBackend local{PlayerType::local};
    ScriptedPlayerBackend renderer{PlayerType::dlna};
    std::optional<QueueSong> song;
    PlayerEventStream stream;
};

// Builds the complete argument map. Comparing a call with it therefore also fails on a surplus
// key, not only on a wrong value.
QVariantMap showItems(const QVariant& buttons, const QVariant& width)
{
    return {{QStringLiteral("buttons"), buttons}, {QStringLiteral("width"), width}};
}

// The two lyric pages in the router beside the now-playing lyric view, over a
// real settings file; the screens read the sections through AppSettings.
class LyricPagesTest : public SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        initLogger(true);
        // The lambda decides at each request, not here, so a test can still clear withChannel
        // after SetUp() has run and have the pages find no status bar.
        services->setStatusBar([this] { return withChannel ? &statusBar : nullptr; });
        services->setNowPlaying([this]() -> const NowPlaying* { return &nowPlaying; });
        // The QML settings and the service hooks are set before loadData(), since the items
        // created there may read them at once.
        setQmlSettings(screen.engine(), screenSettings);
        ASSERT_TRUE(screen.loadData(R"(
            import QtQuick
            import Vantelo
            Item {
                RouterView { width: 700; height: parent.height; router: AppServices.router }
                LyricView {
                    objectName: "nowPlayingLyrics"
                    x: 700; width: 300; height: parent.height
                    services: null
                    main: "[00:00.00]first\n[00:01.00]second"
                    translation: "[00:00.00]one\n[00:01.00]two"
                }
                ToastLayer {}
            })")) << screen.errors().toStdString();
    }
    void TearDown() override
    {
        shutdownLogger();
        SettingsPagesFixture::TearDown();
    }
    QString log()
    {
        // Lines still buffered would be missing from the file, so the log is flushed before it is
        // read. No log at all reads as an empty string.
        flushLog();
        return loadLatestLog().value_or(QString());
    }
    // The label showing `text` inside `view` (the preview, or the now-playing view).
    static QQuickItem* labelIn(QQuickItem* view, const QString& text)
    {
        // Searches depth first and returns the first match in child order. Asking for a font as
        // well passes over items that carry the same text but do not draw it as a label.
        for (QQuickItem* child : view->childItems()) {
            if (child->property("text").toString() == text && child->property("font").isValid())
                return child;
            if (QQuickItem* found = labelIn(child, text))
                return found;
        }
        return nullptr;
    }
    // A label that is not found gives -1, so the comparison in the test fails with a readable
    // number instead of dereferencing null.
    int pixelSize(QQuickItem* view, const QString& text) const
    {
        QQuickItem* label = labelIn(view, text);
        return label ? label->property("font").value<QFont>().pixelSize() : -1;
    }
    int alignment(QQuickItem* view, const QString& text) const
    {
        QQuickItem* label = labelIn(view, text);
        return label ? label->property("horizontalAlignment").toInt() : -1;
    }

    ScreenSettings screenSettings{settings};
    StatusBarService statusBar;
    RecordingStatusBarHost host;
    bool withChannel = true;
    FakeNowPlaying nowPlaying;
};

TEST(LyricViewStyleTest, SizesAlignmentAndColourFollowTheStoredStyle)
{
    struct Case {
        double size;
        std::optional<qint64> colour;
        bool centred;
        LyricViewStyle expected;
    };
    // The three sizes follow from the stored one: plus 2, minus 2, and the size itself, so 32
    // gives 34, 30 and 32. The stored colour is ARGB, so 0xFFF44336 becomes red F4, green 43 and
    // blue 36. The centred cases leave the alignment argument out, as centre is its default.
    const Case cases[] = {
        {16, std::nullopt, true, newLyricViewStyle(std::nullopt, 18, 14, 16)},
        {32, std::nullopt, true, newLyricViewStyle(std::nullopt, 34, 30, 32)},
        {12, 0xFFF44336, false, newLyricViewStyle(QColor(0xF4, 0x43, 0x36), 14, 10, 12, LyricAlignment::left)},
    };
    for (const Case& c : cases) {
        ThemeSettings theme;
        theme.playingLyricTextSize = c.size;
        theme.playingLyricColor = c.colour;
        theme.playingLyricCenter = c.centred;
        const LyricViewStyle style = lyricViewStyleOf(theme);
        EXPECT_EQ(style, c.expected) << c.size;
        EXPECT_EQ(style.bias, 0.5);
        EXPECT_EQ(style.lineGap, 24);
        EXPECT_EQ(style.translationGap, 5);
    }
    // Nothing stored: the defaults.
    EXPECT_EQ(lyricViewStyleOf(ThemeSettings{}), newLyricViewStyle(std::nullopt, 18, 14, 16));
}

// Drives the style page through its model and looks for each pick in four places: the page's rows,
// its preview, the lyric view that was open all along, and the stored section.
TEST_F(LyricPagesTest, StyleDefaultsThenAPickRestylesTheOpenViewAndIsSaved)
{
    open("/settings/theme/lyric", "lyricStylePage");
    EXPECT_TRUE(checked("ignoreEmptyLineRow"));
    EXPECT_EQ(shownValue("lyricColorRow"), "Follow Theme");
    EXPECT_EQ(shownValue("lyricFontSizeRow"), "Default");
    EXPECT_EQ(shownValue("lyricAlignmentRow"), "Center");
    QQuickItem* lyricView = screen.item(QStringLiteral("nowPlayingLyrics"));
    QQuickItem* preview = screen.item(QStringLiteral("lyricLinesPreview"));
    ASSERT_NE(preview, nullptr);
    // The preview holds the fourth line at 3 s, a size above the others.
    EXPECT_EQ(pixelSize(preview, QStringLiteral("Every word finds its own place")), 18);
    EXPECT_EQ(pixelSize(preview, QStringLiteral("A quiet song is playing on")), 16);
    // This line is expected at the plain size of 16, not at the 18 of a current line, so after the
    // pick of 32 it must read 32 and not 34.
    EXPECT_EQ(pixelSize(lyricView, QStringLiteral("second")), 16);
    EXPECT_EQ(alignment(lyricView, QStringLiteral("second")), int(Qt::AlignHCenter));

    auto* style = model<LyricStyleModel>("lyricStylePage");
    style->chooseFontSize(32);
    style->chooseCentred(false);
    style->chooseLyricColor(0xFF2196F3);
    // Lets the bindings in both views settle before their labels are measured.
    drainEvents();
    EXPECT_EQ(shownValue("lyricFontSizeRow"), "Extremely Large");
    EXPECT_EQ(shownValue("lyricAlignmentRow"), "Left");
    EXPECT_EQ(shownValue("lyricColorRow"), "Blue");
    EXPECT_EQ(pixelSize(lyricView, QStringLiteral("second")), 32);
    EXPECT_EQ(alignment(lyricView, QStringLiteral("second")), int(Qt::AlignLeft));
    QQuickItem* current = labelIn(preview, QStringLiteral("Every word finds its own place"));
    ASSERT_NE(current, nullptr);
    // The preview's current line stays 2 above the chosen size: 32 gives 34.
    EXPECT_EQ(current->property("font").value<QFont>().pixelSize(), 34);
    EXPECT_EQ(current->property("color").value<QColor>(), QColor(0x21, 0x96, 0xF3));
    const ThemeSettings written = stored<ThemeSettings>();
    EXPECT_EQ(written.playingLyricTextSize.value(), 32.0);
    EXPECT_FALSE(written.playingLyricCenter.value());
    EXPECT_EQ(written.playingLyricColor.value(), qint64(0xFF2196F3));
    // The drop-downs say nothing; only the switch confirms.
    EXPECT_EQ(ToastCenter::instance().count(), 0);
    style->setIgnoreEmptyLine(false);
    EXPECT_FALSE(stored<ThemeSettings>().ignoreEmptyLine);
    // The count was 0 after three picks, so the single toast here can only come from the switch.
    ASSERT_EQ(ToastCenter::instance().count(), 1);
    EXPECT_EQ(ToastCenter::instance().kindAt(0), ToastKind::success);
}

TEST_F(LyricPagesTest, AColourNotOfferedShowsFollowThemeAndStaysStored)
{
    // There is no explicit save here. The font size pick below has to carry this colour into the
    // stored section unchanged, although the row cannot show it.
    settings.theme.get().playingLyricColor.set(qint64(0xFF123456));
    open("/settings/theme/lyric", "lyricStylePage");
    EXPECT_EQ(shownValue("lyricColorRow"), "Follow Theme");
    model<LyricStyleModel>("lyricStylePage")->chooseFontSize(20);
    EXPECT_EQ(stored<ThemeSettings>().playingLyricColor.value(), qint64(0xFF123456));
    EXPECT_EQ(stored<ThemeSettings>().playingLyricTextSize.value(), 20.0);
    // An unoffered pick changes nothing; "Follow Theme" clears it.
    auto* style = model<LyricStyleModel>("lyricStylePage");
    style->chooseLyricColor(0xFF010203);
    // 13 is not among the offered sizes, so the 20 chosen above must survive.
    style->chooseFontSize(13);
    EXPECT_EQ(stored<ThemeSettings>().playingLyricTextSize.value(), 20.0);
    // Zero is the pick for "Follow Theme". It empties the stored optional instead of storing a
    // colour with the value 0.
    style->chooseLyricColor(0);
    EXPECT_FALSE(stored<ThemeSettings>().playingLyricColor.value().has_value());
}

// The switch and the offset live in different sections, PlayerSettings and LyricsSettings. Turning
// the switch off may hide the row but must not touch the number behind it.
TEST_F(LyricPagesTest, NotifyOffHidesTheOffsetRowAndKeepsItsValue)
{
    settings.lyrics.get().lyricsNotificationOffset = 1.5;
    open("/settings/lyrics", "lyricSettingsPage");
    EXPECT_FALSE(screen.item(QStringLiteral("notificationOffsetRow"))->isVisible());
    ASSERT_TRUE(pressRow("lyricsNotifyRow"));
    EXPECT_TRUE(stored<PlayerSettings>().enableLockLyric);
    EXPECT_TRUE(screen.item(QStringLiteral("notificationOffsetRow"))->isVisible());
    EXPECT_EQ(shownValue("notificationOffsetRow"), "1.5 s");
    model<LyricSettingsModel>("lyricSettingsPage")->chooseNotificationOffset(0.5);
    EXPECT_EQ(stored<LyricsSettings>().lyricsNotificationOffset, 0.5);
    EXPECT_TRUE(log().contains(QStringLiteral("修改歌词通知偏移量：0.5")));
    // The second press turns the switch off again. The row goes, while the 0.5 chosen in between
    // stays stored.
    ASSERT_TRUE(pressRow("lyricsNotifyRow"));
    EXPECT_FALSE(screen.item(QStringLiteral("notificationOffsetRow"))->isVisible());
    EXPECT_EQ(stored<LyricsSettings>().lyricsNotificationOffset, 0.5);
    // This flag shares a section with the offset, so saving it must write the offset back as it
    // was.
    ASSERT_TRUE(pressRow("ignoreShortLyricsRow"));
    EXPECT_TRUE(stored<LyricsSettings>().ignoreShortLyrics);
    EXPECT_EQ(stored<LyricsSettings>().lyricsNotificationOffset, 0.5);
}

// One active player is enough to turn play into pause, whichever of the two it is. The star
// decides the last button alone, and without a current song it reads as not starred.
TEST_F(LyricPagesTest, StripButtonsFollowBothPlayersAndTheStar)
{
    struct Case {
        const char* name;
        bool local;
        bool renderer;
        bool starred;
        QStringList expected;
    };
    const Case cases[] = {
        {"idle", false, false, false, {"previous", "play", "next", "love"}},
        {"local playing", true, false, false, {"previous", "pause", "next", "love"}},
        // A renderer counts as playing while playing or transitioning.
        {"renderer busy", false, true, true, {"previous", "pause", "next", "unlove"}},
    };
    for (const Case& c : cases) {
        nowPlaying.local.playing = c.local;
        nowPlaying.renderer.playing = c.renderer;
        // The fake is shared by all the rounds, so the song is cleared first and a starred one
        // cannot leak into a later case.
        nowPlaying.song.reset();
        if (c.starred) {
            nowPlaying.song.emplace();
            nowPlaying.song->starred = true;
        }
        EXPECT_EQ(settingsPageStatusBarButtons(&nowPlaying), c.expected) << c.name;
    }
    // With no now-playing source at all the buttons are those of the idle case.
    EXPECT_EQ(settingsPageStatusBarButtons(nullptr), (QStringList{"previous", "play", "next", "love"}));
}

TEST_F(LyricPagesTest, StatusBarSwitchShowsAndHidesTheStrip)
{
    open("/settings/lyrics", "lyricSettingsPage");
    EXPECT_EQ(screen.texts(QStringLiteral("statusBarWidthText")), QStringList{"300 pt"});
    EXPECT_FALSE(screen.item(QStringLiteral("statusBarWidthSlider"))->isEnabled());
    ASSERT_TRUE(pressRow("statusBarLyricRow"));
    // The call to the host is delivered through the event loop, so it is not in the list until the
    // events have been drained.
    drainEvents();
    EXPECT_TRUE(stored<PlayerSettings>().enableStatusBarLyric);
    EXPECT_TRUE(screen.item(QStringLiteral("statusBarWidthSlider"))->isEnabled());
    // The recorded calls add up over the test. One here and two below also show that opening the
    // page sent nothing and that each press sent exactly one call.
    ASSERT_EQ(host.calls.size(), 1);
    EXPECT_EQ(host.calls[0].method, QStringLiteral("showStatusItems"));
    EXPECT_EQ(host.calls[0].arguments,
              QVariant(showItems(QVariantList{"previous", "play", "next", "love"}, 300.0)));
    ASSERT_TRUE(pressRow("statusBarLyricRow"));
    drainEvents();
    EXPECT_FALSE(stored<PlayerSettings>().enableStatusBarLyric);
    ASSERT_EQ(host.calls.size(), 2);
    EXPECT_EQ(host.calls[1].method, QStringLiteral("hideStatusItems"));
}

// Drags the real slider handle with mouse events. Each step goes to the host at once, but the
// setting is written on release, so the stored width must still be 300 while the button is down.
TEST_F(LyricPagesTest, AWidthDragSendsEachStepAndSavesOnceAtTheEnd)
{
    // The slider is enabled only while the strip is on, so the setting has to be in place before
    // the page opens.
    settings.player.get().enableStatusBarLyric = true;
    open("/settings/lyrics", "lyricSettingsPage");
    QQuickItem* slider = screen.item(QStringLiteral("statusBarWidthSlider"));
    ASSERT_TRUE(slider->isEnabled());
    auto* knob = slider->property("handle").value<QQuickItem*>();
    ASSERT_NE(knob, nullptr);
    const QPointF handle = knob->mapToScene(QPointF(knob->width() / 2, knob->height() / 2));
    // The start and length of the slider's track in scene coordinates. A fraction of the span
    // added to the left edge then gives the mouse position for a value.
    const qreal left = slider->mapToScene(QPointF(slider->property("leftPadding").toReal(), 0)).x();
    const qreal span = slider->property("availableWidth").toReal();
    QTest::mousePress(&screen.window(), Qt::LeftButton, {}, handle.toPoint());
    // Half way (225), a little past it, then beyond the left end.
    for (const qreal at : {0.5, 0.53, -0.2}) {
        QTest::mouseMove(&screen.window(), QPointF(left + at * span, handle.y()).toPoint());
        drainEvents();
    }
    QList<int> sent;
    for (const MethodCall& call : host.calls) {
        const QVariantMap arguments = call.arguments.toMap();
        // A width step carries no buttons, so the key is absent or null. Only showing the strip
        // sends them.
        EXPECT_TRUE(arguments.value(QStringLiteral("buttons")).isNull());
        sent << arguments.value(QStringLiteral("width")).toInt();
    }
    ASSERT_FALSE(sent.isEmpty());
    for (int width : sent)
        EXPECT_EQ(width % 5, 0) << width;
    EXPECT_EQ(sent.last(), 150);
    EXPECT_EQ(screen.texts(QStringLiteral("statusBarWidthText")), QStringList{"150 pt"});
    EXPECT_EQ(stored<PlayerSettings>().macStatusBarWidth, 300) << "saved only when the drag ends";
    // Releases at the spot of the last move, so the width stays 150 and the release adds nothing
    // but the save.
    QTest::mouseRelease(&screen.window(), Qt::LeftButton, {}, QPointF(left - 0.2 * span, handle.y()).toPoint());
    drainEvents();
    EXPECT_EQ(stored<PlayerSettings>().macStatusBarWidth, 150);
}

// Leaves the page in the middle of a drag, without finishStatusBarWidthDrag(). Closing the page
// must then store the last width itself.
TEST_F(LyricPagesTest, ADragHeldAsThePageClosesIsSaved)
{
    settings.player.get().enableStatusBarLyric = true;
    withChannel = false;
    open("/settings/lyrics", "lyricSettingsPage");
    auto* lyricSettings = model<LyricSettingsModel>("lyricSettingsPage");
    // Widths snap to the nearest multiple of five: 298 becomes 300, and 233 becomes 235.
    lyricSettings->dragStatusBarWidth(298);
    lyricSettings->dragStatusBarWidth(233);
    EXPECT_EQ(lyricSettings->statusBarWidth(), 235);
    EXPECT_EQ(stored<PlayerSettings>().macStatusBarWidth, 300);
    ASSERT_TRUE(screen.router().go(QStringLiteral("/settings")));
    drainEvents();
    EXPECT_EQ(stored<PlayerSettings>().macStatusBarWidth, 235);
    // Without the host's channel nothing was sent, and the switch still stores.
    EXPECT_TRUE(host.calls.isEmpty());
    open("/settings/lyrics", "lyricSettingsPage");
    // The strip was stored as on, so this press turns it off.
    ASSERT_TRUE(pressRow("statusBarLyricRow"));
    drainEvents();
    EXPECT_FALSE(stored<PlayerSettings>().enableStatusBarLyric);
    EXPECT_TRUE(host.calls.isEmpty());
}

// Calls the model directly, past the disabled slider, to show that the model itself ignores a drag
// while the strip is off. Finishing such a drag must not store or send a width either.
TEST_F(LyricPagesTest, WidthIsNotDraggedWhileTheStripIsOff)
{
    open("/settings/lyrics", "lyricSettingsPage");
    model<LyricSettingsModel>("lyricSettingsPage")->dragStatusBarWidth(200);
    model<LyricSettingsModel>("lyricSettingsPage")->finishStatusBarWidthDrag();
    drainEvents();
    EXPECT_EQ(stored<PlayerSettings>().macStatusBarWidth, 300);
    EXPECT_TRUE(host.calls.isEmpty());
}

} // namespace
} // namespace vantelo::test
