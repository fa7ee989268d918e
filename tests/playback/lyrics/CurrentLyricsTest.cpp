/*
 * Tests which lyric line belongs to a playback position and how often a change of line is
 * announced. A fake source supplies the song, its lyrics and the next song. The bloc is fed
 * positions and passes changes on in two ways, as a state to its listeners and as a LyricsLines
 * message on the app bus; the notification offset moves the bus side but not the state. Tests edit
 * the source or the settings between positions. The last ones check the line search and the
 * printed forms on their own.
 */
#include "core/bus/AppEventBus.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/CustomContentSettings.h"
#include "core/settings/GestureSettings.h"
#include "core/settings/LyricsSettings.h"
#include "core/settings/ThemeSettings.h"
#include "model/records/LyricsInfo.h"
#include "model/records/LyricsSource.h"
#include "playback/lyrics/CurrentLyricsBloc.h"
#include "playback/lyrics/LyricLineIndex.h"
#include "playback/lyrics/StatusLyricText.h"

#include "EventLoop.h"
#include "tests/server/core/LoggedLines.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

class FakeLyricsSource : public CurrentLyricsSource {
public:
    std::optional<LyricsSongView> currentSong() const override
    {
        // Checked before the song, so a report can be made to fail while a song is set.
        if (failing)
            throw std::runtime_error("queue unreadable");
        if (!song)
            return std::nullopt;
        return LyricsSongView{song->songId, song->lyricPair, song->lyricOffset};
    }
    std::optional<NextSongText> autoNextSong() const override { return next; }

    struct Song {
        RowKey songId;
        std::optional<LyricPair> lyricPair;
        qint64 lyricOffset = 0;
    };
    std::optional<Song> song;
    std::optional<NextSongText> next;
    bool failing = false;
};

// Lines at 1 s, 3 s, 5 s, 7 s and 9 s ("L1" … "L5"); "L3" has a translation.
LyricPair fiveLines()
{
    return LyricPair{QStringLiteral("[00:01.000]L1\n[00:03.000]L2\n[00:05.000]L3\n[00:07.000]L4\n[00:09.000]L5"),
                     QStringLiteral("[00:05.000]T3")};
}

class CurrentLyricsTest : public ::testing::Test {
protected:
    CurrentLyricsTest()
    {
        // Each section starts from default settings, so a test changes only what it names.
        sections.theme.set(ThemeSettings{});
        sections.lyrics.set(LyricsSettings{});
        sections.gesture.set(GestureSettings{});
        sections.customContent.set(CustomContentSettings{});
        source.song = FakeLyricsSource::Song{RowKey(QStringLiteral("s1")), fiveLines(), 0};
        bloc.listen(&context, [this](const CurrentLyricsState& state) { states.append(state); });
        appBus.eventsOfType<LyricsLines>().listen(&context, [this](const LyricsLines& lines) { published.append(lines); });
    }
    // Reports a position in milliseconds and lets the bus deliver.
    void at(qint64 ms)
    {
        bloc.onPosition(std::chrono::milliseconds(ms));
        test::drainEvents();
    }
    std::optional<int> shownIndex() const
    {
        const auto& lines = bloc.currentLines();
        return lines ? std::optional<int>(lines->index) : std::nullopt;
    }
    // Looks a position up directly, without reporting it through onPosition.
    std::optional<LyricsLines> linesAt(qint64 ms) { return statusLyricText(bloc, std::chrono::milliseconds(ms)); }

    AppEventBus appBus;
    QObject context;
    SettingsSections sections;
    // The order of these three members matters. The reference is bound before the pointer is moved
    // into the bloc, and it stays valid because the move hands over the pointer and leaves the
    // object where it is.
    std::unique_ptr<FakeLyricsSource> ownedSource = std::make_unique<FakeLyricsSource>();
    FakeLyricsSource& source = *ownedSource;
    CurrentLyricsBloc bloc{std::move(ownedSource), appBus, sections};
    QList<CurrentLyricsState> states;
    QList<LyricsLines> published;
};

} // namespace

TEST_F(CurrentLyricsTest, LinesAtAPosition)
{
    EXPECT_FALSE(linesAt(0));
    ASSERT_TRUE(linesAt(999));
    EXPECT_EQ(linesAt(999)->index, 0); // before the first line
    EXPECT_EQ(linesAt(4'000)->index, 1);
    EXPECT_EQ(linesAt(60'000)->index, 4); // after the last line's end

    const LyricsLines middle = *linesAt(5'000);
    EXPECT_EQ(middle.rowKey, RowKey("s1"));
    EXPECT_EQ(middle.prevLine, "L2");
    EXPECT_EQ(middle.currentLine, "L3");
    EXPECT_EQ(middle.currentExtLine, "T3");
    EXPECT_EQ(middle.nextLine, "L4");
    // The remaining lines begin with the current one: L3, L4 and L5. A line ends where the next
    // starts, so L3 ends at 7000; L5 has no successor and ends 5000 ms after its start, at 14000.
    ASSERT_EQ(middle.remainingLyrics.size(), 3);
    EXPECT_EQ(middle.remainingLyrics[0], (LyricDisplayLine{"L3", "T3", 5'000, 7'000}));
    EXPECT_EQ(middle.remainingLyrics[2], (LyricDisplayLine{"L5", "", 9'000, 14'000}));

    EXPECT_FALSE(linesAt(1'000)->prevLine);
    EXPECT_FALSE(linesAt(1'000)->currentExtLine);
    EXPECT_EQ(linesAt(9'000)->nextLine, "(End)");

    sections.gesture.get().preferTranslationLyricBar = true;
    // The translation of the current line takes the place of the next line, so T3 replaces L4. At
    // 3 s the current line L2 has no translation, and the next line L3 is shown as usual.
    EXPECT_EQ(linesAt(5'000)->nextLine, "T3");
    EXPECT_EQ(linesAt(3'000)->nextLine, "L3");

    sections.customContent.get().lyricEndingTips = QStringLiteral("Next: {nTitle} - {nArtist} / {nAlbum}");
    // No next song is set yet, so each placeholder becomes 无. With a song set, only the missing
    // artist does.
    EXPECT_EQ(linesAt(9'000)->nextLine, "(Next: 无 - 无 / 无)");
    source.next = NextSongText{QStringLiteral("Sea"), std::nullopt, QStringLiteral("Blue")};
    EXPECT_EQ(linesAt(9'000)->nextLine, "(Next: Sea - 无 / Blue)");
}

TEST_F(CurrentLyricsTest, NoLinesForShortOrMissingLyricsAndBlankLinesHaveNoText)
{
    source.song->lyricPair = LyricPair{QStringLiteral("[00:01.000]a\n[00:02.000]b\n[00:03.000]c\n[00:04.000]d"), {}};
    EXPECT_TRUE(linesAt(1'500));
    // Four timed lines count as short. The switch takes effect at the next lookup, with the same
    // song and lyrics.
    sections.lyrics.get().ignoreShortLyrics = true;
    EXPECT_FALSE(linesAt(1'500));
    sections.lyrics.get().ignoreShortLyrics = false;

    source.song->lyricPair = std::nullopt;
    EXPECT_FALSE(linesAt(1'500));
    // Text without time tags yields no timed lines, so the result is the same as for missing
    // lyrics.
    source.song->lyricPair = LyricPair{QStringLiteral("plain words"), {}};
    EXPECT_FALSE(linesAt(1'500));

    // The blank line at 2 s is kept, so at 2.5 s it is the current line, without text and between
    // its neighbours a and c. Once blank lines are ignored, a runs on until 3 s.
    sections.theme.get().ignoreEmptyLine = false;
    source.song->lyricPair = LyricPair{QStringLiteral("[00:01.000]a\n[00:02.000]\n[00:03.000]c"), {}};
    const LyricsLines blank = *linesAt(2'500);
    EXPECT_FALSE(blank.currentLine);
    EXPECT_EQ(blank.prevLine, "a");
    EXPECT_EQ(blank.nextLine, "c");

    // The same lyrics follow the setting once it changes.
    sections.theme.get().ignoreEmptyLine = true;
    EXPECT_EQ(linesAt(2'500)->currentLine, "a");
}

TEST_F(CurrentLyricsTest, OneStateAndOneBusMessagePerLine)
{
    // All three positions lie between 1 s and 3 s, so the second and third find L1 already shown
    // and send nothing.
    for (const qint64 ms : {1'000, 1'200, 2'900})
        at(ms);
    ASSERT_EQ(states.size(), 1);
    ASSERT_TRUE(std::holds_alternative<CurrentLyricsChanged>(states[0]));
    EXPECT_EQ(std::get<CurrentLyricsChanged>(states[0]).lines->currentLine, "L1");
    ASSERT_EQ(published.size(), 1); // offset 0: the same lines, sent once too
    EXPECT_EQ(published[0], *std::get<CurrentLyricsChanged>(states[0]).lines);

    at(3'000);
    EXPECT_EQ(states.size(), 2);
    EXPECT_EQ(published.size(), 2);
    EXPECT_EQ(shownIndex(), 1);
}

TEST_F(CurrentLyricsTest, SongLyricOffsetShowsLinesEarlier)
{
    // The offset is added to the position: 2499 + 500 = 2999 is still before L2 at 3000, and 2500
    // + 500 reaches it.
    source.song->lyricOffset = 500;
    at(2'499);
    EXPECT_EQ(shownIndex(), 0);
    at(2'500);
    EXPECT_EQ(shownIndex(), 1);
}

TEST_F(CurrentLyricsTest, NotificationOffsetLooksAheadOrBehind)
{
    // With 1.5 the bus looks up 1500 + 1500 = 3000, the start of L2. With -1.25 the report at 5000
    // looks up 3750, inside L2, but it is the one that moves the holder to L3, so L2 reaches the
    // bus a step later, at 5250. An offset of 0.0009 s is under a millisecond and changes nothing.
    struct Case {
        double offsetSeconds;
        qint64 busFirstAt;   // first position whose bus lines are L2's
        qint64 stateFirstAt; // first position whose state is L2's
    };
    // Both lookups are compared with the line the holder shows: looking behind,
    // a line reaches the bus only once the holder has moved past it (L3 from 5 s).
    for (const Case& c : {Case{1.5, 1'500, 3'000}, Case{-1.25, 5'250, 3'000}, Case{0.0009, 3'000, 3'000}}) {
        // Each case gets its own bloc with a copy of the source, so no line is remembered from the
        // case before.
        CurrentLyricsBloc fresh(std::make_unique<FakeLyricsSource>(source), appBus, sections);
        QList<LyricsLines> bus;
        QObject listener;
        appBus.eventsOfType<LyricsLines>().listen(&listener, [&](const LyricsLines& lines) { bus.append(lines); });
        sections.lyrics.get().lyricsNotificationOffset = c.offsetSeconds;
        std::optional<qint64> busAt, stateAt;
        // At 1250 even the 1.5 s offset still looks up L1 (2750), so the change to L2 is seen
        // happening. The steps of 250 ms land exactly on each expected position.
        for (qint64 ms = 1'250; ms <= 6'000 && (!busAt || !stateAt); ms += 250) {
            fresh.onPosition(std::chrono::milliseconds(ms));
            test::drainEvents();
            if (!busAt && !bus.isEmpty() && bus.constLast().currentLine == "L2")
                busAt = ms;
            if (!stateAt && fresh.currentLines() && fresh.currentLines()->currentLine == "L2")
                stateAt = ms;
        }
        EXPECT_EQ(busAt, c.busFirstAt) << c.offsetSeconds;
        EXPECT_EQ(stateAt, c.stateFirstAt) << c.offsetSeconds;
    }
}

TEST_F(CurrentLyricsTest, ASettingChangedThroughAKeptReferenceAppliesOnceSaved)
{
    LyricsSettings& kept = sections.lyrics.get();
    at(1'000);
    ASSERT_EQ(published.size(), 1);
    kept.lyricsNotificationOffset = 2.0; // the settings page edits the record it holds, then saves it
    saveSection(sections.lyrics);
    // Still inside L1 for the holder, but 1100 + 2000 = 3100 lies in L2, so a second message shows
    // that the saved offset is in use.
    at(1'100);
    ASSERT_EQ(published.size(), 2);
    EXPECT_EQ(published.constLast().currentLine, "L2");
}

TEST_F(CurrentLyricsTest, NoSongOrANewTrackClearsTheLinesButNotTheMemory)
{
    at(1'000);
    source.song.reset();
    at(1'500);
    // The first state is L1, the second the cleared one. Clearing sends nothing on the bus, so the
    // count there stays at one.
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states.constLast(), CurrentLyricsState(CurrentLyricsChanged{}));
    EXPECT_EQ(published.size(), 1);

    // The same song and line again: the tracker remembers it was already sent.
    source.song = FakeLyricsSource::Song{RowKey(QStringLiteral("s1")), fiveLines(), 0};
    at(1'200);
    EXPECT_EQ(states.size(), 2);
    EXPECT_EQ(published.size(), 1);

    // Brings a line back on show. Without it the last state would already be the cleared one, and
    // the check after onTrackChanged would prove nothing.
    at(3'000);
    bloc.onTrackChanged();
    EXPECT_EQ(states.constLast(), CurrentLyricsState(CurrentLyricsChanged{}));
}

TEST_F(CurrentLyricsTest, AFailingReportIsLoggedAndTheNextOneWorks)
{
    test::LoggedLines log;
    source.failing = true;
    at(1'000);
    EXPECT_TRUE(log.text().contains(QStringLiteral("歌词更新失败: queue unreadable")));
    source.failing = false;
    // The same position as before: the failed report must not count the line as already sent, or
    // it would not show now.
    at(1'000);
    EXPECT_EQ(shownIndex(), 0);
}

TEST_F(CurrentLyricsTest, ASeekBackFindsTheEarlierLine)
{
    for (const qint64 ms : {9'500, 1'500, 5'000, 4'999})
        at(ms);
    ASSERT_EQ(states.size(), 4);
    EXPECT_EQ(shownIndex(), 1);
}

TEST(LyricLineIndex, FollowsPlaybackSeeksAndChangedLines)
{
    // Two texts share 3 s: the later one is the line from then on.
    const std::vector<qint64> starts{1'000, 3'000, 3'000, 5'000};
    struct Step {
        qint64 time;
        qsizetype index;
    };
    const QList<Step> steps{
        {500, 0},   {1'000, 0}, {2'999, 0}, {3'000, 2}, {4'999, 2}, {5'000, 3}, {60'000, 3}, // playing on
        {1'500, 0}, {5'001, 3}, {3'001, 2}, {-5, 0},                                       // seeks
    };
    // The same hint variable goes into every step, so the seeks check that a hint from far away
    // does not mislead the search.
    qsizetype hint = 0;
    for (const Step& step : steps)
        EXPECT_EQ(lineIndexAt(starts, step.time, hint), step.index) << step.time;

    // 7 is past the end of both lists below, so the hint has to be checked before it is used to
    // read a line. An empty list gives 0 too, so a caller cannot take the result as proof that a
    // line exists.
    qsizetype staleHint = 7; // the song's lines were replaced by fewer
    EXPECT_EQ(lineIndexAt(std::vector<qint64>{1'000, 2'000}, 1'500, staleHint), 0);
    EXPECT_EQ(lineIndexAt(std::vector<qint64>{}, 1'500, staleHint), 0);
}

TEST(LyricsPrintedForms, RecordsAndEvents)
{
    EXPECT_EQ(toString(LyricsSource::custom), "LyricsSource.custom");
    EXPECT_EQ((LyricsInfo{"T", "A", "7", "Custom API", "[00:01.000]x"}.toString()),
              "LyricsInfo{title: T, artist: A, id: 7, plugin: Custom API, lyric: [00:01.000]x}");
    auto lines = std::make_shared<const LyricDisplayLineList>(
        LyricDisplayLineList{{"a", "", 1'000, 3'000}, {"b", "乙", 3'000, 8'000}});
    // The range shares the list and begins at index 1, so the printed remainder holds b but not a.
    // The absent next line prints as null.
    const LyricsLines printedLines{1, RowKey("s9"), "a", "b", "乙", std::nullopt, LyricLineRange(lines, 1)};
    EXPECT_EQ(printedLines.toString(),
              "LyricsLines{index: 1, songId: s9, prevLine: a, currentLine: b, currentExtLine: 乙, nextLine: null, "
              "remainingLyrics: [LyricDisplayLine{start: 3000, end: 8000, main: b, extra: 乙}]}");
    // The event prints just the text of its current line, or null when it carries no lines.
    const ChangeCurrentLyricsEvent change{std::make_shared<const LyricsLines>(printedLines), nullptr};
    EXPECT_EQ(change.toString(), "ChangeCurrentLyricsEvent b");
    EXPECT_EQ(ChangeCurrentLyricsEvent{}.toString(), "ChangeCurrentLyricsEvent null");
    EXPECT_EQ(CurrentLyricsChanged{}.toString(), "CurrentLyricsChanged");
    EXPECT_EQ(CurrentLyricsInitial{}.toString(), "CurrentLyricsInitial");
}
