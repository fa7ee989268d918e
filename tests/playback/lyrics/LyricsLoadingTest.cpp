/*
 * Plays short generated songs with a null audio output and checks where their lyrics come from,
 * how they are split into a main and a second text, and when each line becomes current. The
 * fixture puts the settings back to their defaults, stores songs in the database and queues the
 * stored rows, so that a saved lyric can be read back by row id. Lookups go through a callback set
 * on the controller before playback begins. Results arrive over the event loop, so each test waits
 * for a visible effect before it checks anything.
 */
#include "../player/PlaybackHarness.h"
#include "core/settings/SettingsSections.h"

#include "core/settings/CustomContentSettings.h"
#include "core/settings/GestureSettings.h"
#include "core/settings/LyricsSettings.h"
#include "core/settings/ThemeSettings.h"
#include "playback/lyrics/CurrentLyricsBloc.h"
#include "playback/lyrics/QueueLyricsSource.h"
#include "tests/server/core/LoggedLines.h"

#include "core/time/Delay.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace vantelo::test {
namespace {

using LookupResult = std::pair<LyricsSource, QList<LyricsInfo>>;

LookupResult found(const QString& lyric)
{
    return {LyricsSource::server, {LyricsInfo{{}, {}, QStringLiteral("1"), QStringLiteral("Server API"), lyric}}};
}

class LyricsLoadingTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        // Each test begins from default settings and states only the value it departs from.
        sections.theme.set(ThemeSettings{});
        sections.lyrics.set(LyricsSettings{});
        sections.gesture.set(GestureSettings{});
        sections.customContent.set(CustomContentSettings{});
    }

    // Stored songs of `seconds` each (long enough not to end during a test), with their own lyrics where given.
    QList<QueueSong> storeSongsWithLyrics(const QList<std::pair<QString, std::optional<QString>>>& songs, double seconds)
    {
        QList<SongEntity> entities;
        for (const auto& [name, lyric] : songs) {
            SongEntity s = song(name, name);
            // The entity holds whole seconds: a fraction would be cut off here while the generated
            // file kept it.
            s.duration = qint64(seconds);
            s.lyric = lyric;
            s.localSong->cachedFilePath = SoxAudio::instance().file(name + QStringLiteral(".wav"), seconds);
            entities.append(s);
        }
        // The rows have to exist before playback, because savedLyricsOf finds them by the queued
        // song's row id.
        awaitTask(SongQueries(database).saveSongsWithLocalState(entities));
        QList<QueueSong> queued;
        for (const SongEntity& s : entities)
            queued.append(toQueueSong(s));
        return queued;
    }
    void play(const QList<QueueSong>& songs)
    {
        // The queue starts at its first song; the tests reach the later ones through skipToNext.
        awaitTask(controller->playQueue(PlayQueue(songs, 0, {}, QStringLiteral("q"), PlayMode::all)));
    }
    // Gives nullopt both when the row is absent and when it holds no saved lyrics.
    std::optional<QString> savedLyricsOf(const QString& rowId)
    {
        const std::optional<LocalSong> local = awaitTask(SongQueries(database).queryLocalSongById(rowId));
        return local ? local->savedLyrics : std::nullopt;
    }

    QStringList lookedUp; // titles, in order
};

} // namespace

TEST_F(LyricsLoadingTest, ServerLyricsNeedNoLookupAndAFoundOneIsSaved)
{
    start({{"ao", "null"}});
    controller->setLyricsLookup([this](QueueSong song) -> QCoro::Task<LookupResult> {
        lookedUp << song.title;
        // Two lines share one timestamp: the first becomes the main text and the second the
        // translation, as the pair checked further down shows.
        co_return found(QStringLiteral("[00:01.00]found\n[00:01.00]找到"));
    });
    const QList<QueueSong> songs = storeSongsWithLyrics(
        {{"own", QStringLiteral("[00:02.00]mine")}, {"bare", std::nullopt}}, 5);

    play(songs);
    ASSERT_TRUE(waitUntil([&] { return controller->currentSong()->lyricPair.has_value(); }));
    // The pair is written anew with three-digit fractions, so [00:02.00] reads [00:02.000]; with
    // no second text at that time, the other half is empty.
    EXPECT_EQ(controller->currentSong()->lyricPair, (LyricPair{QStringLiteral("[00:02.000]mine"), QString()}));
    EXPECT_TRUE(lookedUp.isEmpty());

    awaitTask(controller->skipToNext(true));
    ASSERT_TRUE(waitUntil([&] { return controller->currentSong()->lyricPair.has_value(); }));
    // Only the song without lyrics of its own reached the callback.
    EXPECT_EQ(lookedUp, QStringList{"bare"});
    EXPECT_EQ(controller->currentSong()->lyric, QStringLiteral("[00:01.00]found\n[00:01.00]找到"));
    EXPECT_EQ(controller->currentSong()->lyricPair,
              (LyricPair{QStringLiteral("[00:01.000]found"), QStringLiteral("[00:01.000]找到")}));
    // What is saved is the text as it was found, both lines with their two-digit stamps, not the
    // rewritten pair.
    EXPECT_EQ(savedLyricsOf(songs[1].rowId.text()), QStringLiteral("[00:01.00]found\n[00:01.00]找到"));
}

TEST_F(LyricsLoadingTest, ThePairKeepsEmptyLinesWhenThePlayersThemeSaysSo)
{
    // Set before the song plays, because the pair is built while its lyrics load.
    sections.theme.get().ignoreEmptyLine = false;
    start({{"ao", "null"}});
    play(storeSongsWithLyrics({{"gaps", QStringLiteral("[00:01.00]a\n[00:02.00]\n[00:03.00]b")}}, 5));
    ASSERT_TRUE(waitUntil([&] { return controller->currentSong()->lyricPair.has_value(); }));
    // The blank line survives with a single space as its text, which keeps its timestamp in the
    // pair.
    EXPECT_EQ(controller->currentSong()->lyricPair,
              (LyricPair{QStringLiteral("[00:01.000]a\n[00:02.000] \n[00:03.000]b"), QString()}));
}

TEST_F(LyricsLoadingTest, ALateLookupIsDroppedAndAFailingOneIsLogged)
{
    LoggedLines log;
    start({{"ao", "null"}});
    bool released = false;
    QStringList answered;
    // The title chooses the outcome: "slow" polls every 5 ms until it is released, "broken"
    // throws, and "fine" answers at once. Each answer carries its own title as the lyric, so one
    // that landed on the wrong song would show.
    controller->setLyricsLookup([this, &released, &answered](QueueSong song) -> QCoro::Task<LookupResult> {
        lookedUp << song.title;
        while (song.title == QLatin1String("slow") && !released)
            co_await delayFor(std::chrono::milliseconds(5));
        if (song.title == QLatin1String("broken"))
            throw std::runtime_error("lyrics service down");
        answered << song.title;
        co_return found(QStringLiteral("[00:01.00]") + song.title);
    });
    const QList<QueueSong> songs = storeSongsWithLyrics({{"slow", std::nullopt}, {"broken", std::nullopt}, {"fine", std::nullopt}}, 5);

    play(songs);
    // Skipping has to wait until the lookup of "slow" is under way, or there would be no late
    // answer to drop.
    ASSERT_TRUE(waitUntil([&] { return lookedUp.size() == 1; }));
    awaitTask(controller->skipToNext(true));
    ASSERT_TRUE(waitUntil([&] { return log.text().contains(QStringLiteral("查找歌词失败：lyrics service down")); }));
    // Released only now, when "broken" is the current song, so the answer for "slow" comes too
    // late.
    released = true;
    ASSERT_TRUE(waitUntil([&] { return answered.contains(QStringLiteral("slow")); }));
    // The title is noted before the coroutine returns its result. The loop has to run on so that
    // the player receives that result; otherwise the checks below could pass before it had a
    // chance to do anything.
    drainEvents();
    EXPECT_EQ(controller->currentSong()->title, QStringLiteral("broken"));
    EXPECT_FALSE(controller->currentSong()->lyric);
    EXPECT_FALSE(controller->currentSong()->lyricPair);
    // The late answer is not saved either, not even to the song it was meant for.
    EXPECT_FALSE(savedLyricsOf(songs[0].rowId.text()));

    awaitTask(controller->skipToNext(true));
    ASSERT_TRUE(waitUntil([&] { return controller->currentSong()->lyricPair.has_value(); }));
    EXPECT_EQ(controller->currentSong()->lyricPair->main, QStringLiteral("[00:01.000]fine"));
    // Each title appears once: neither the failure nor the dropped answer led to another lookup.
    EXPECT_EQ(lookedUp, (QStringList{"slow", "broken", "fine"}));
}

// The current line follows the positions of real timed playback. The song
// starts over once its lyrics are in, so a slow lyrics load cannot use up the
// lines. Position reports come as often as the engine manages: under load a
// line can be passed over between two of them, so what must hold is the order,
// the last line, and the look-ahead never falling behind the line shown.
TEST_F(LyricsLoadingTest, TheCurrentLineFollowsPlayback)
{
    start({{"ao", "null"}});
    CurrentLyricsBloc lyrics(std::make_unique<QueueLyricsSource>(*controller), appBus, sections);
    lyrics.followPlayer(playerEvents);
    const QStringList texts{"one", "two", "three"};
    const int last = 2;
    bool recording = false;
    QList<int> shown;
    QList<int> ahead;
    QList<int> shownWhenAhead; // the last line shown as each look-ahead line arrived
    QString aheadSong;
    QObject context;
    lyrics.listen(&context, [&](const CurrentLyricsState& state) {
        // The state is a variant whose alternatives all have lines, so one generic visitor reads
        // them.
        const auto& lines = std::visit([](const auto& s) { return s.lines; }, state);
        const int line = lines && lines->currentLine ? int(texts.indexOf(*lines->currentLine)) : -1;
        // States may repeat the same line, so only a change is noted, and nothing more after the
        // last line has been shown.
        if (recording && line >= 0 && !shown.contains(last) && (shown.isEmpty() || shown.constLast() != line))
            shown << line;
    });
    appBus.eventsOfType<LyricsLines>().listen(&context, [&](const LyricsLines& lines) {
        const int line = lines.currentLine ? int(texts.indexOf(*lines.currentLine)) : -1;
        // Repeats are not filtered here, unlike above: a line published twice must make the order
        // check at the end fail.
        if (!recording || line < 0 || ahead.contains(last))
            return;
        ahead << line;
        // Before any line is shown this is -1, which every look-ahead index satisfies.
        shownWhenAhead << (shown.isEmpty() ? -1 : shown.constLast());
        aheadSong = lines.rowKey.text();
    });
    sections.lyrics.get().lyricsNotificationOffset = 0.3;

    const QList<QueueSong> songs =
        storeSongsWithLyrics({{"sung", QStringLiteral("[00:00.40]one\n[00:01.00]two\n[00:01.60]three")}}, 10);
    play(songs);
    ASSERT_TRUE(waitUntil([&] { return controller->currentSong()->lyricPair.has_value(); }));
    awaitTask(local->seek(PlaybackDuration(0)));
    // Lines passed while the lyrics were loading, before the seek back to the start, must not
    // enter the lists.
    recording = true;

    const auto printed = [&](const QList<int>& lines) {
        QStringList names;
        for (int line : lines)
            names << texts[line];
        return names.join(u',').toStdString();
    };
    ASSERT_TRUE(waitUntil([&] { return shown.contains(last); })) << printed(shown);
    EXPECT_EQ(shown.constLast(), last) << printed(shown);
    EXPECT_TRUE(std::is_sorted(shown.cbegin(), shown.cend())) << printed(shown);
    EXPECT_EQ(ahead.constLast(), last) << printed(ahead);
    // Looks for a neighbour that is equal or smaller: 0,2 passes because lines may be passed over,
    // while 0,0 and 1,0 fail.
    EXPECT_TRUE(std::adjacent_find(ahead.cbegin(), ahead.cend(), std::greater_equal<>()) == ahead.cend())
        << printed(ahead);
    for (qsizetype i = 0; i < ahead.size(); ++i)
        EXPECT_GE(ahead[i], shownWhenAhead[i]) << "look-ahead fell behind: " << printed(ahead);
    EXPECT_EQ(aheadSong, songs[0].rowId.text());
}

} // namespace vantelo::test
