/*
 * Checks how timed lyric text becomes rows of a list model and how the current row follows
 * playback. The fixture plays one stored song through a scripted player; its helpers publish
 * player events and drain the event loop, so the model has reacted by the time a check runs.
 * Between reports the position runs on the fake clock, which the tests move by hand. Two tests
 * stand outside the fixture: one for the time text, one for a model used before settings are
 * loaded.
 */
#include "core/settings/ThemeSettings.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/sleep/SleepTimer.h"
#include "server/registry/ServerRegistry.h"
#include "tests/playback/player/ScriptedPlayback.h"
#include "ui/nowplaying/LyricViewModel.h"
#include "tests/ui/support/TestSettings.h"

#include "EventLoop.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace vantelo {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

const QString kLrc = QStringLiteral("[00:01.00]one\n[00:02.00]two\n[00:03.00]three\n[00:10.00]four");

TEST(LyricTimeText, MinutesAndSecondsPaddedMinutesUnlimited)
{
    // 3'725'000 ms is 62 min 5 s and gets no hour part; 59'999 ms is cut to 59 s, not rounded up;
    // a negative time reads as zero.
    const std::pair<qint64, const char*> cases[] = {
        {0, "00:00"}, {75'000, "01:15"}, {3'725'000, "62:05"}, {59'999, "00:59"}, {-5, "00:00"}};
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(lyricTimeText(ms), QString::fromLatin1(text)) << ms;
}

class LyricViewModelTest : public test::WithTestSettings, public test::ScriptedPlaybackFixture {
protected:
    // Bases are built in the order they are listed, so the settings exist before the playback
    // fixture takes them.
    LyricViewModelTest() : ScriptedPlaybackFixture(settings.sections) {}

    void SetUp() override
    {
        ScriptedPlaybackFixture::SetUp();
        settings.sections.theme.set(ThemeSettings{});
        init();
        play(storeSongs({"a"}));
        lyrics.setServices(&services);
        lyrics.setPair(kLrc, QString());
    }
    void report(milliseconds position)
    {
        playerEvents.publish(PlayerEvent::ofPosition({position, position, 60s}));
        test::drainEvents();
    }
    void setPlaying(bool playing)
    {
        // The scripted player's own state and the event are set together, so asking the player and
        // listening to it give the same answer.
        local.playing = playing;
        playerEvents.publish(PlayerEvent::ofPlaying(playing));
        test::drainEvents();
    }

    ServerRegistry servers;
    SleepTimer sleepTimer{controller, appBus};
    NowPlayingServices services{controller, playerEvents, sleepTimer, servers, database};
    LyricViewModel lyrics;
    // Declared after the model so that it is destroyed first; in Fatal mode a breach of the item
    // model rules aborts the run.
    QAbstractItemModelTester tester{&lyrics, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(LyricViewModelTest, LinesAreRebuiltOnlyForNewLyricText)
{
    QSignalSpy resets(&lyrics, &QAbstractItemModel::modelReset);
    ASSERT_EQ(lyrics.rowCount(), 4);
    lyrics.setPair(kLrc, QString());
    setPlaying(true);
    for (int i = 1; i <= 12; ++i)
        report(milliseconds(i * 900));
    // The reports ran from 0.9 s to 10.8 s, past the line at 10 s, so the last row is current
    // without a reset.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(lyrics.currentIndex(), 3);

    lyrics.setPair(QStringLiteral("[00:01.00]other"), QString());
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(lyrics.rowCount(), 1);
}

TEST_F(LyricViewModelTest, LineMovesOnTheClockBetweenReportsAndJumpsOnlyOnASeek)
{
    QSignalSpy jumps(&lyrics, &LyricViewModel::jumped);
    setPlaying(true);
    report(500ms);
    EXPECT_EQ(lyrics.currentIndex(), -1);
    clock->advance(600ms); // no report: 1.1 s by the clock
    EXPECT_EQ(lyrics.currentIndex(), 0);
    clock->advance(1000ms);
    EXPECT_EQ(lyrics.currentIndex(), 1);
    // The clock has reached 2.1 s, so a report 100 ms ahead does not count as a jump.
    report(2200ms); // on course
    EXPECT_EQ(jumps.count(), 0);

    report(10'500ms); // a seek
    EXPECT_EQ(jumps.count(), 1);
    EXPECT_EQ(lyrics.currentIndex(), 3);

    setPlaying(false);
    clock->advance(5s);
    EXPECT_EQ(lyrics.position(), 10'500);
}

TEST_F(LyricViewModelTest, NegativeOffsetMakesLinesComeLaterAndClosingRestoresTheSongs)
{
    lyrics.setAdjusting(true);
    report(2100ms);
    EXPECT_EQ(lyrics.currentIndex(), 1);
    lyrics.stepOffset(-1);
    // A step is half a second: 2.1 s less 1.0 s is 1.1 s, back on the first line. Below, 3.05 s
    // counts as 2.05 s and gives the second.
    lyrics.stepOffset(-1);
    EXPECT_EQ(lyrics.offsetText(), "-1.0s");
    EXPECT_EQ(lyrics.currentIndex(), 0);
    report(3050ms);
    EXPECT_EQ(lyrics.currentIndex(), 1);
    lyrics.stepOffset(1);
    EXPECT_EQ(lyrics.offsetText(), "-0.5s");

    lyrics.closeAdjust();
    EXPECT_FALSE(lyrics.adjusting());
    EXPECT_EQ(lyrics.offsetText(), "0.0s");
    EXPECT_EQ(lyrics.currentIndex(), 2);
}

TEST_F(LyricViewModelTest, TranslationOnlyForLyricsWithoutOne)
{
    EXPECT_TRUE(lyrics.translatable());
    lyrics.setPair(kLrc, QStringLiteral("[00:01.00]uno"));
    EXPECT_FALSE(lyrics.translatable());
    lyrics.setPair(QString(), QString());
    EXPECT_FALSE(lyrics.translatable());
    EXPECT_TRUE(lyrics.empty());
}

TEST_F(LyricViewModelTest, PlayingFromALineSeeksToItsStart)
{
    local.length = 60s;
    // Starting the song in SetUp may have left calls behind; the check must see the seek.
    local.calls.clear();
    lyrics.seekToLine(2);
    ASSERT_TRUE(test::waitUntil([&] { return !local.calls.isEmpty(); }));
    EXPECT_EQ(local.calls.last(), "seek 0:00:03.000000");
}

} // namespace
// Screens can be drawn before the settings load; lyric text given then must
// still become lines (with the default for empty lines) instead of throwing.
TEST(LyricViewModelBeforeSettings, LinesBuiltWithTheDefault)
{
    const test::TestSettings settings; // none loaded
    LyricViewModel lyrics;
    EXPECT_NO_THROW(lyrics.setPair(QStringLiteral("[00:01.00]one\n[00:02.00]\n[00:03.00]three"), QString()));
    // The timed line at 2 s has no text, so whether it counts as a row depends on the default,
    // which is read here rather than fixed.
    EXPECT_EQ(lyrics.rowCount(), ThemeSettings().ignoreEmptyLine ? 2 : 3);
}

} // namespace vantelo
