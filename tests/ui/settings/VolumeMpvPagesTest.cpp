/*
 * Checks that choices on the volume and media engine pages are stored and also arrive in a running
 * mpv engine. A press changes the settings section, the local player passes the value on, and the
 * test reads it back from mpv as a property string. A scripted renderer is registered on the same
 * controller, so one test can make it the current output and check that the engine is then left
 * alone. Engine, local player and controller registration depend on each other, so SetUp() builds
 * them in order and TearDown() takes them apart backwards.
 */
#include "SettingsPagesFixture.h"

#include "core/settings/PlayerSettings.h"
#include "core/settings/ReplayGainSettings.h"
#include "playback/mpv/MpvEngine.h"
#include "playback/player/AudioSession.h"
#include "playback/player/LocalPlayer.h"
#include "tests/playback/player/PlaybackHarness.h"

#include "ScriptedPlayerBackend.h"

#include <QTest>
#include <mpv/client.h>

namespace vantelo::test {
namespace {

// The volume and media engine pages over a real engine (no fixed output, so
// the output driver choice reaches it) on the fixture's controller, with a
// scripted renderer beside it.
class VolumeMpvPagesTest : public SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        engine = std::make_unique<MpvEngine>(std::vector<std::pair<QString, QString>>{{"ao-null-untimed", "yes"}});
        // The player keeps using the engine built just above, so the engine has to exist first and
        // be destroyed last.
        local = std::make_unique<LocalPlayer>(*engine, session, addresses, appBus, settings,
                                              LocalPlayer::Options{false, true});
        controller.registerBackend(local.get());
        controller.registerBackend(&renderer);
        // Both backends are registered before the players are initialized, and the pages are
        // loaded only once the services have the controller.
        awaitTask(controller.initPlayers());
        services->setPlayer(&controller);
        loadPages();
    }
    void TearDown() override
    {
        // Leaves the page first, so that no open page still works with the player while it is
        // taken apart.
        screen.router().go(QStringLiteral("/"));
        drainEvents();
        // The controller was given plain pointers, so each backend is unregistered while it is
        // still alive.
        controller.unregisterBackend(local.get());
        controller.unregisterBackend(&renderer);
        // The local player goes before the engine it was built on.
        local.reset();
        engine.reset();
        SettingsPagesFixture::TearDown();
    }
    QString engineValue(const char* name) const
    {
        // mpv hands over a string that the caller must release with mpv_free(). It is null if the
        // property cannot be read, and that turns into an empty text.
        char* value = mpv_get_property_string(engine->handle(), name);
        const QString text = QString::fromUtf8(value);
        mpv_free(value);
        return text;
    }
    // Waits until the engine's property reads `expected`.
    ::testing::AssertionResult engineReads(const char* name, const QString& expected) const
    {
        // A setting may reach the engine a little after the press, so the value is polled. The
        // failure message reads it once more to show what it was at the end.
        if (waitUntil([&] { return engineValue(name) == expected; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << " reads " << engineValue(name).toStdString() << ", not "
                                             << expected.toStdString();
    }
    QQuickItem* slider() const { return screen.item(QStringLiteral("preamplifierSlider")); }

    std::unique_ptr<MpvEngine> engine;
    DesktopAudioSession session;
    ScriptedAddresses addresses;
    std::unique_ptr<LocalPlayer> local;
    ScriptedPlayerBackend renderer{PlayerType::dlna};
};

// Walks through the switch and the two preference rows. Turning gain on starts with album, and
// pressing either preference row flips between album and track, even the one that is already on:
// the second press on the track row goes back to album. Turning it off gives "no" and hides the
// groups again.
TEST_F(VolumeMpvPagesTest, ReplayGainModesReachTheEngineAndTheGroupsFollowTheSwitch)
{
    open("/settings/volume", "volumeSettingsPage");
    EXPECT_TRUE(engineReads("replaygain", "no"));
    EXPECT_FALSE(rowShown("preferGainSection"));
    EXPECT_FALSE(rowShown("preamplifierSection"));

    struct Step {
        const char* row;
        const char* mode;
        bool albumShown;
    };
    for (const Step& step : {Step{"replayGainRow", "album", true}, Step{"preferTrackGainRow", "track", false},
                             Step{"preferTrackGainRow", "album", true}, Step{"preferAlbumGainRow", "track", false},
                             Step{"replayGainRow", "no", false}}) {
        ASSERT_TRUE(pressRow(step.row)) << step.row;
        EXPECT_TRUE(engineReads("replaygain", QString::fromLatin1(step.mode))) << step.row;
        const ReplayGainSettings written = stored<ReplayGainSettings>();
        // The engine's one mode stands for two settings, so "no" has to match the switch being
        // off.
        EXPECT_EQ(written.enable, QLatin1String(step.mode) != QLatin1String("no")) << step.row;
        if (written.enable) {
            // One choice shown twice: exactly one of the rows is on.
            EXPECT_EQ(screen.item(QStringLiteral("preferAlbumGainRow"))->property("checked").toBool(), step.albumShown);
            EXPECT_NE(screen.item(QStringLiteral("preferTrackGainRow"))->property("checked").toBool(), step.albumShown);
            EXPECT_TRUE(rowShown("preamplifierSection"));
        }
    }
    EXPECT_FALSE(rowShown("preferGainSection"));

    // Television: never the pre-amplifier.
    ASSERT_TRUE(pressRow("replayGainRow"));
    screen.tvMode().setActive(true);
    drainEvents();
    EXPECT_TRUE(rowShown("preferGainSection"));
    EXPECT_FALSE(rowShown("preamplifierSection"));
}

TEST_F(VolumeMpvPagesTest, AHeldDragChangesOnlyTheValueShownAndTheReleaseWritesAndApplies)
{
    // The slider's section is shown only with replay gain on, so the section is changed and saved
    // before the page opens.
    settings.replayGain.get().enable = true;
    saveSection(settings.replayGain);
    open("/settings/volume", "volumeSettingsPage");
    QQuickItem* handle = slider();
    ASSERT_TRUE(handle && handle->isVisible());

    // Pressed at the middle (0.0) and dragged left, held.
    const QPoint middle = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
    QTest::mousePress(&screen.window(), Qt::LeftButton, {}, middle);
    // Moves in five steps of 20 pixels, ending 100 pixels left of the middle with the button still
    // down.
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(&screen.window(), middle - QPoint(step * 20, 0));
    drainEvents();
    const double dragged = handle->property("value").toDouble();
    // Makes sure the drag really changed the value; with 0.0 the checks below could not tell a
    // held value from a written one.
    ASSERT_LT(dragged, -0.5);
    EXPECT_EQ(screen.texts(QStringLiteral("preamplifierValue")),
              QStringList{QString::number(dragged, 'f', 1) + QStringLiteral(" dB")});
    EXPECT_DOUBLE_EQ(stored<ReplayGainSettings>().preAmplification, 0.0);
    // mpv prints this number with six decimals, so the expected text has to be formatted the same
    // way.
    EXPECT_TRUE(engineReads("replaygain-preamp", "0.000000"));

    // Let go: written and applied.
    QTest::mouseRelease(&screen.window(), Qt::LeftButton, {}, middle - QPoint(100, 0));
    drainEvents();
    // The release came at the last dragged point, so the value written has to be the one shown
    // while the button was held.
    EXPECT_NEAR(stored<ReplayGainSettings>().preAmplification, dragged, 1e-9);
    EXPECT_TRUE(engineReads("replaygain-preamp", QString::number(dragged, 'f', 6)));

    // Reset: 0.0 dB, written and applied.
    ASSERT_TRUE(screen.click(screen.item(QStringLiteral("preamplifierResetButton"))));
    drainEvents();
    EXPECT_EQ(screen.texts(QStringLiteral("preamplifierValue")), QStringList{"0.0 dB"});
    EXPECT_DOUBLE_EQ(stored<ReplayGainSettings>().preAmplification, 0.0);
    EXPECT_TRUE(engineReads("replaygain-preamp", "0.000000"));
    EXPECT_DOUBLE_EQ(handle->property("value").toDouble(), 0.0);
}

// Spanish writes decimals with a comma, so it would show "-2,5 dB" if the text followed the
// language's number format. Near zero, -0.04 rounded to one decimal would come out as "-0.0", and
// the sign has to be dropped.
TEST_F(VolumeMpvPagesTest, TheValueIsWrittenWithAPointInEveryLanguage)
{
    settings.replayGain.get().enable = true;
    settings.replayGain.get().preAmplification = -2.5;
    saveSection(settings.replayGain);
    for (const AppLanguage language : {AppLanguage::es, AppLanguage::zhCn, AppLanguage::en}) {
        useLanguage(language);
        open("/settings/volume", "volumeSettingsPage");
        EXPECT_EQ(screen.texts(QStringLiteral("preamplifierValue")), QStringList{"-2.5 dB"}) << int(language);
    }
    // A value just under zero is no "-0.0".
    settings.replayGain.get().preAmplification = -0.04;
    // The loop ended in English, so this is a real change of language and the page shows its text
    // anew with the new value.
    useLanguage(AppLanguage::es);
    EXPECT_EQ(screen.texts(QStringLiteral("preamplifierValue")), QStringList{"0.0 dB"});
}

TEST_F(VolumeMpvPagesTest, WithARendererPlayingTheSettingsAreStoredAndTheEngineIsLeftAlone)
{
    // Makes the scripted renderer the current output before the page opens; the assertion below
    // guards the rest of the test against a switch that did not happen.
    awaitTask(controller.switchPlayerBackend(OutputDevice{PlayerType::dlna, ConnectingState::disconnected, "r", "R"}));
    ASSERT_EQ(controller.currentPlayerType(), PlayerType::dlna);
    open("/settings/volume", "volumeSettingsPage");

    ASSERT_TRUE(pressRow("replayGainRow"));
    EXPECT_TRUE(stored<ReplayGainSettings>().enable);
    // Lets queued work run first, so a change wrongly passed on would have its chance to reach the
    // engine.
    drainEvents();
    EXPECT_EQ(engineValue("replaygain"), "no");

    // The fade is the local player's own, set whichever output plays.
    EXPECT_TRUE(local->volumeFadeInOut());
    ASSERT_TRUE(pressRow("fadeInOutRow"));
    EXPECT_FALSE(local->volumeFadeInOut());
    EXPECT_FALSE(stored<PlayerSettings>().volumeFadeInOut);
    EXPECT_FALSE(screen.item(QStringLiteral("fadeInOutRow"))->property("checked").toBool());
}

TEST_F(VolumeMpvPagesTest, DriverAndFormatChoicesAreStoredAndSetOnTheEngine)
{
    open("/settings/mpv", "mpvSettingsPage");
    EXPECT_EQ(rowTitles("audioOutDriverRow"), (QStringList{"auto", "pipewire", "pulse", "alsa"}));
    // With true as second argument only the chosen titles come back, here the default.
    EXPECT_EQ(rowTitles("audioOutDriverRow", true), QStringList{"auto"});
    EXPECT_EQ(rowTitles("audioFormatRow"), (QStringList{"u8", "s16", "s32", "float"}));
    EXPECT_EQ(rowTitles("audioFormatRow", true), QStringList{"s16"});

    // The chosen driver first, then the platform's others, each followed by
    // "," (the engine prints the closing "," as ",!").
    ASSERT_TRUE(pressTitled("audioOutDriverRow", QStringLiteral("pulse")));
    EXPECT_EQ(stored<PlayerSettings>().mpvAudioOutDriver, MpvAudioOutDriver::pulse);
    EXPECT_TRUE(engineReads("options/ao", "pulse,pipewire,alsa,!"));
    EXPECT_EQ(rowTitles("audioOutDriverRow", true), QStringList{"pulse"});
    ASSERT_TRUE(pressTitled("audioOutDriverRow", QStringLiteral("auto")));
    EXPECT_EQ(stored<PlayerSettings>().mpvAudioOutDriver, MpvAudioOutDriver::auto_);
    // The automatic choice clears the list of drivers again instead of naming one, so mpv chooses
    // the output itself.
    EXPECT_TRUE(engineReads("options/ao", ""));

    ASSERT_TRUE(pressTitled("audioFormatRow", QStringLiteral("float")));
    // The enum name ends in an underscore because float is a C++ keyword; the engine gets the
    // plain word.
    EXPECT_EQ(stored<PlayerSettings>().mpvAudioFormat, MpvAudioFormat::float_);
    EXPECT_TRUE(engineReads("options/audio-format", "float"));
    EXPECT_EQ(rowTitles("audioFormatRow", true), QStringList{"float"});
}

} // namespace
} // namespace vantelo::test
