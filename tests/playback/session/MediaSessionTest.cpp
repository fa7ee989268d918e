/*
 * Drives the media session on top of a scripted player and checks what it publishes for the
 * system's media controls: buttons, modes, position, item and lyrics. A test plays stored songs,
 * sets the player's state by hand, calls publishPlaybackState and reads the result from the
 * handler. Requests such as click or rewind go the other way and are read from the player's call
 * list. The lyric fixture extends the session fixture with a playing song whose lines can be
 * published directly or over the application bus. The controller needs a back end from init()
 * first, or requests throw NoPlayerBackendError.
 */
#include "core/settings/LyricsSettings.h"
#include "playback/session/MediaSessionHandler.h"
#include "playback/session/MediaSessionStart.h"
#include "playback/session/NowPlayingSurfaces.h"
#include "tests/playback/player/ScriptedPlayback.h"

namespace vantelo::test {
namespace {

using namespace std::chrono_literals;

// Records what the session hands the desktop surfaces.
class RecordingSurfaces : public NowPlayingSurfaces {
public:
    // Play state and title are joined into one string, so a single comparison covers both. Without
    // a song just the prefix and its trailing space remain.
    void setNowPlayingTitle(bool playing, const QueueSong* song) override
    {
        titles << (playing ? QStringLiteral("playing ") : QStringLiteral("paused ")) + (song ? song->title : QString());
    }
    // Reports a status bar so that there is a place to send strip texts to; the lyric settings
    // still decide whether one is sent.
    bool hasStatusBar() const override { return true; }
    void updateStatusBarLyric(const QString& text) override { stripTexts << text; }
    void sendStatusBarButtons(bool, const QueueSong*) override { ++buttonSends; }

    QStringList titles;
    QStringList stripTexts;
    int buttonSends = 0;
};

class MediaSessionTest : public ScriptedPlaybackFixture {
protected:
    void start()
    {
        // init() gives the controller its back end and has to come before the session is used. The
        // test without a back end skips this method for that reason.
        init();
        handler = startMediaSession(controller, playerEvents, appBus, &surfaces);
    }
    // Songs of the given lengths in a queue played from `index`.
    QList<QueueSong> playSongs(const QList<std::chrono::seconds>& lengths, int index = 0,
                               PlayMode mode = PlayMode::all)
    {
        QStringList ids;
        for (int i = 0; i < lengths.size(); ++i)
            ids << QStringLiteral("s%1").arg(i);
        QList<QueueSong> songs = storeSongs(ids);
        // Lengths are set after storing, on the copies that go into the queue, because storeSongs
        // takes nothing but the ids.
        for (int i = 0; i < lengths.size(); ++i)
            songs[i].duration = lengths[i];
        // A new queue each time: the same one again would only toggle play and pause.
        awaitTask(controller.playQueue(PlayQueue(songs, 0, {}, QStringLiteral("q%1").arg(++queues), mode)));
        // The queue starts at its first song and is then moved, so a later index is reached by a
        // skip as in normal use.
        if (index > 0)
            awaitTask(controller.skipToIndex(index));
        // Awaited here so that the lookup of the chosen song is done before the test publishes
        // anything.
        awaitTask(controller.queryQueueSongFromDb(songs[index]));
        return songs;
    }
    QStringList labels() const
    {
        // Reads the state last published, not the player itself. After changing local.playing a
        // test must publish before it looks at the labels.
        QStringList result;
        for (const MediaControl& control : handler->playbackState().controls)
            result << control.label;
        return result;
    }

    // The handler gets a bare pointer to this object. Members are destroyed in reverse order, so
    // surfaces must stay declared before handler to outlive it.
    RecordingSurfaces surfaces;
    std::unique_ptr<MediaSessionHandler> handler;
    int queues = 0;
};

TEST_F(MediaSessionTest, ControlsFollowTheQueueTheSongLengthAndThePlayState)
{
    // Counted in minutes, so the limit is 1800 s. The 2700 s song gets seek buttons in place of
    // the skip buttons, while 1799 s, one second short, keeps Previous and Next.
    sections.player.get().longAudioMinDuration = 30;
    start();
    struct Case {
        const char* name;
        QList<std::chrono::seconds> lengths;
        int index;
        bool playing;
        QStringList labels;
        // Positions in the list of controls that the compact view shows: {0, 1, 2} is all three
        // buttons, and {0, 1} leaves out SeekForward for long audio.
        QList<int> compact;
    };
    // The first two rows also show that Previous and Next stay in place at either end of the
    // queue.
    const Case cases[] = {
        {"first of three", {240s, 240s, 240s}, 0, true, {"Previous", "Pause", "Next"}, {0, 1, 2}},
        {"last of three, paused", {240s, 240s, 240s}, 2, false, {"Previous", "Play", "Next"}, {0, 1, 2}},
        {"45-minute long audio", {2700s}, 0, true, {"SeekBackward", "Pause", "SeekForward"}, {0, 1}},
        {"29 minutes is not long", {1799s}, 0, false, {"Previous", "Play", "Next"}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        playSongs(c.lengths, c.index);
        // Set after playSongs, so that starting the queue cannot overwrite the play state the case
        // asks for.
        local.playing = c.playing;
        handler->publishPlaybackState();
        EXPECT_EQ(labels(), c.labels) << c.name;
        EXPECT_EQ(handler->playbackState().androidCompactActionIndices, c.compact) << c.name;
        EXPECT_EQ(handler->playbackState().processingState, MediaProcessingState::ready) << c.name;
        EXPECT_EQ(handler->playbackState().queueIndex, c.index) << c.name;
        clock->advance(1s); // past the play throttle
    }

    // Without a queue there is nothing to control. The index must have no value then, since 0
    // would name a first song.
    controller.clearPlayQueue();
    handler->publishPlaybackState();
    EXPECT_TRUE(handler->playbackState().controls.isEmpty());
    EXPECT_TRUE(handler->playbackState().androidCompactActionIndices.isEmpty());
    EXPECT_EQ(handler->playbackState().queueIndex, std::nullopt);
}

TEST_F(MediaSessionTest, PlayModesShowAsRepeatAndShuffle)
{
    start();
    struct Case {
        PlayMode mode;
        MediaRepeatMode repeat;
        MediaShuffleMode shuffle;
    };
    // The player has one mode where the session has two values, so each mode must set both:
    // shuffle reports no repeat, and the other two report no shuffle. A value left over from the
    // previous case would fail the next one.
    const Case cases[] = {
        {PlayMode::all, MediaRepeatMode::all, MediaShuffleMode::none},
        {PlayMode::shuffle, MediaRepeatMode::none, MediaShuffleMode::all},
        {PlayMode::one, MediaRepeatMode::one, MediaShuffleMode::none},
    };
    for (const Case& c : cases) {
        playSongs({240s, 240s}, 0, c.mode);
        handler->publishPlaybackState();
        EXPECT_EQ(handler->playbackState().repeatMode, c.repeat) << toString(c.mode).toStdString();
        EXPECT_EQ(handler->playbackState().shuffleMode, c.shuffle) << toString(c.mode).toStdString();
        clock->advance(1s);
    }
}

TEST_F(MediaSessionTest, FastForwardAndRewindStayInsideTheSong)
{
    start();
    playSongs({240s});
    local.length = 240s;
    local.calls.clear();
    // Forward moves by 30 s: 100 s becomes 130 s, written 0:02:10. From 230 s it would reach 260
    // s, past the 240 s of the song, and is cut to 0:04:00.
    local.at = 230s;
    awaitTask(handler->fastForward());
    local.at = 100s;
    awaitTask(handler->fastForward());
    // With a step of 15 s, 100 s becomes 85 s or 0:01:25, and 5 s would fall below zero and stops
    // at 0. The setting changes while the session is running, so it has to be read when the
    // request comes in.
    sections.other.get().rewindSeconds = 15;
    local.at = 5s;
    awaitTask(handler->rewind());
    local.at = 100s;
    awaitTask(handler->rewind());
    EXPECT_EQ(local.calls, (QStringList{"seek 0:04:00.000000", "seek 0:02:10.000000", "seek 0:00:00.000000",
                                        "seek 0:01:25.000000"}));
    EXPECT_EQ(handler->playbackState().updatePosition, 85s) << "published after the step";
}

TEST_F(MediaSessionTest, OnARendererSpeedStaysAtOneAndStopPausesKeepingTheQueue)
{
    start();
    const QList<QueueSong> songs = playSongs({240s, 240s});
    awaitTask(controller.switchPlayerBackend(OutputDevice{PlayerType::dlna, ConnectingState::disconnected, "r", "R"}));
    // The switch leaves calls of its own in the list, which would spoil the exact comparison
    // below.
    dlna.calls.clear();
    dlna.playing = true;

    // The request still reaches the renderer as "rate 1.5", yet the published speed must remain
    // 1.0.
    awaitTask(handler->setSpeed(1.5));
    handler->publishPlaybackState();
    EXPECT_EQ(handler->playbackState().speed, 1.0);

    // Stop is a pause together with an idle state. The queue and its current song survive, and the
    // next publish turns idle back into ready.
    awaitTask(handler->stop());
    EXPECT_EQ(dlna.calls, (QStringList{"rate 1.5", "pause"}));
    EXPECT_EQ(handler->playbackState().processingState, MediaProcessingState::idle);
    ASSERT_NE(controller.currentSong(), nullptr);
    EXPECT_EQ(controller.currentSong()->rowId, songs[0].rowId);

    handler->publishPlaybackState();
    EXPECT_EQ(handler->playbackState().processingState, MediaProcessingState::ready);
}

TEST_F(MediaSessionTest, AMediaButtonClickTogglesByThePublishedState)
{
    start();
    playSongs({240s});
    local.playing = true;
    // click chooses between pause and play by the published state, so the playing flag must be
    // published before the first click.
    handler->publishPlaybackState();
    local.calls.clear();
    awaitTask(handler->click(MediaButton::media));
    EXPECT_EQ(local.calls, QStringList{"pause"});
    // The pause has reached the player; publishing makes the session see it, and the next click
    // then means play.
    handler->publishPlaybackState();
    EXPECT_EQ(labels(), (QStringList{"Previous", "Play", "Next"}));
    awaitTask(handler->click(MediaButton::media));
    EXPECT_EQ(local.calls, (QStringList{"pause", "play"}));
}

TEST_F(MediaSessionTest, RequestsWithoutABackEndFailAndChangeNothing)
{
    // Created directly instead of through start(), which would call init() and give the controller
    // a back end.
    handler = startMediaSession(controller, playerEvents, appBus, &surfaces);
    EXPECT_THROW(awaitTask(handler->play()), NoPlayerBackendError);
    EXPECT_THROW(awaitTask(handler->stop()), NoPlayerBackendError);
    EXPECT_THROW(awaitTask(handler->skipToNext()), NoPlayerBackendError);
    EXPECT_THROW(handler->publishPlaybackState(), NoPlayerBackendError);
    EXPECT_TRUE(local.calls.isEmpty());
    // Player events before the start publish nothing and throw nothing.
    playerEvents.publish(PlayerEvent::ofPlaying(true));
    drainEvents();
    // An untouched default state shows that neither the failed requests nor the player event left
    // anything behind.
    EXPECT_EQ(handler->playbackState(), MediaPlaybackState());
}

TEST_F(MediaSessionTest, TheItemFollowsTheTrackWithServerIdAndStar)
{
    start();
    QList<QueueSong> songs = playSongs({240s});
    songs[0].starred = true;
    songs[0].coverUrl = QStringLiteral("http://server/cover");
    awaitTask(controller.queryQueueSongFromDb(songs[0]));
    // The item is updated through events, so the wait asks for the star itself; an item published
    // earlier without it must not be taken for the new one.
    ASSERT_TRUE(waitUntil([&] { return handler->mediaItem() && handler->mediaItem()->extras.value("starred") == 1; }));
    EXPECT_EQ(handler->mediaItem()->duration, 240s);
    // The length reported by the player replaces the 240 s that came with the song, while the ids
    // and the star must survive the change.
    playerEvents.publish(PlayerEvent::ofDuration(241s));
    ASSERT_TRUE(waitUntil([&] { return handler->mediaItem()->duration == 241s; }));
    ASSERT_TRUE(handler->mediaItem());
    EXPECT_EQ(handler->mediaItem()->id, songs[0].rowId.text());
    EXPECT_EQ(handler->mediaItem()->extras.value("itemId"), songs[0].itemId.text());
    // Guards the two id checks above: if both ids were equal, swapping them would go unnoticed.
    EXPECT_NE(songs[0].itemId.text(), songs[0].rowId.text());
    EXPECT_EQ(handler->mediaItem()->extras.value("starred"), 1);
    EXPECT_FALSE(handler->mediaItem()->extras.contains("current_lyrics"));
    EXPECT_EQ(handler->mediaItem()->duration, 241s);
    EXPECT_EQ(surfaces.titles.last(), QStringLiteral("playing S0"));
}

// The lyric publisher: item title and artist, "current_lyrics" and the strip.
class LyricsPublisherTest : public MediaSessionTest {
protected:
    void SetUp() override
    {
        MediaSessionTest::SetUp();
        // Starts from default lyric settings, so each test switches on just the outputs it is
        // about.
        sections.lyrics.set(LyricsSettings{});
        start();
        song = playSongs({240s}).first();
        song.artist = QStringLiteral("Singer");
        awaitTask(controller.queryQueueSongFromDb(song));
        // Sets the item directly, so that every test begins with the artist "Singer" without
        // waiting for events.
        handler->setMediaItem(songToMediaItem(song));
    }
    LyricsLines lineOf(std::optional<QString> text)
    {
        // Keyed to the playing song, because a line with another song's key is dropped. No text
        // means that there is no line at the moment.
        LyricsLines lines;
        lines.rowKey = RowKey(song.rowId);
        lines.currentLine = std::move(text);
        return lines;
    }
    QueueSong song;
};

TEST_F(LyricsPublisherTest, LockLyricPutsTheLineInTheTitleUnlessItIsBlank)
{
    sections.player.get().enableLockLyric = true;
    sections.player.get().enableSystemStatusBarLyric = true;
    sections.player.get().enableStatusBarLyric = true;
    handler->publishPlaybackState();
    EXPECT_EQ(surfaces.stripTexts, QStringList{QStringLiteral("S0 - Singer")}) << "a new song shows its title";
    // The line takes the place of the title, and title and artist move together into the artist
    // field, so the song can still be recognised.
    handler->publishCurrentLyrics(lineOf(QStringLiteral("la la")));
    EXPECT_EQ(handler->mediaItem()->title, QStringLiteral("la la"));
    EXPECT_EQ(handler->mediaItem()->artist, QStringLiteral("S0 - Singer"));
    EXPECT_EQ(handler->mediaItem()->extras.value("current_lyrics"), QStringLiteral("la la"));
    EXPECT_EQ(surfaces.stripTexts.last(), QStringLiteral("la la"));

    // Without a line the item gets its own title and artist back, and the extra and the strip fall
    // back to "S0 - Singer" instead of going empty.
    handler->publishCurrentLyrics(lineOf(std::nullopt));
    EXPECT_EQ(handler->mediaItem()->title, QStringLiteral("S0"));
    EXPECT_EQ(handler->mediaItem()->artist, QStringLiteral("Singer"));
    EXPECT_EQ(handler->mediaItem()->extras.value("current_lyrics"), QStringLiteral("S0 - Singer"));
    EXPECT_EQ(surfaces.stripTexts.last(), QStringLiteral("S0 - Singer"));
}

TEST_F(LyricsPublisherTest, WithoutTheSystemLyricTheExtraIsPresentWithoutValue)
{
    handler->publishCurrentLyrics(lineOf(QStringLiteral("la la")));
    // The key has to be checked by itself: value() on a missing key also gives a null variant, so
    // isNull alone would not tell the two apart.
    ASSERT_TRUE(handler->mediaItem()->extras.contains("current_lyrics"));
    EXPECT_TRUE(handler->mediaItem()->extras.value("current_lyrics").isNull());
    EXPECT_EQ(handler->mediaItem()->title, QStringLiteral("S0")) << "lock lyric off";
    EXPECT_TRUE(surfaces.stripTexts.isEmpty()) << "strip lyric off";
}

TEST_F(LyricsPublisherTest, ALateLineOfAnEarlierSongChangesNothing)
{
    // Lock lyric is on, so a line that slipped through would change the title and show up in the
    // comparison of the whole item.
    sections.player.get().enableLockLyric = true;
    const MediaItem before = *handler->mediaItem();
    LyricsLines late = lineOf(QStringLiteral("old line"));
    late.rowKey = RowKey(QStringLiteral("an earlier song"));
    handler->publishCurrentLyrics(late);
    EXPECT_EQ(*handler->mediaItem(), before);
}

TEST_F(LyricsPublisherTest, LinesOnTheBusReachTheItemAndThePipRecord)
{
    sections.player.get().enableLockLyric = true;
    sections.lyrics.get().pipLyrics = IosPipLyricsType::singleLine;
    LyricsLines lines = lineOf(QStringLiteral("la la"));
    lines.nextLine = QStringLiteral("(End)");
    // The line goes over the bus here instead of through a direct call, so the session's own
    // subscription has to pick it up. One event must fill both the item and the picture-in-picture
    // record.
    appBus.publishEvent(lines);
    drainEvents();
    EXPECT_EQ(handler->mediaItem()->title, QStringLiteral("la la"));
    EXPECT_EQ(handler->pipLyrics().currentLine, QStringLiteral("la la"));
    EXPECT_EQ(handler->pipLyrics().nextLine, QStringLiteral("(End)"));
    EXPECT_EQ(handler->playbackState().processingState, MediaProcessingState::ready);
}

} // namespace
} // namespace vantelo::test
