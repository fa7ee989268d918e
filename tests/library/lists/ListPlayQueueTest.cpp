/*
 * Builds play queues from song lists and checks which songs go in and which one is current. Most
 * tests store songs, hand a loaded page, the index of the tapped song and a play mode to
 * buildListPlayQueue, and read the resulting queue. With loadAll set the queue can reach past the
 * loaded page into the database. Player and sort settings are put back to their defaults before
 * each fixture test, so a test that needs other settings must set them before it plays.
 */
#include "library/lists/SourceSongs.h"

#include "core/settings/PlayerSettings.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SortTypeSettings.h"

#include "tests/library/support/LibraryOpsFixture.h"

using namespace vantelo;

namespace {

// Playing song lists of the local copy.
class ListPlayQueueTest : public test::LibraryOpsFixture {
protected:
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        sections.player.set(PlayerSettings{});
        sections.sortType.set(SortTypeSettings{});
    }
    void TearDown() override
    {
        LibraryOpsFixture::TearDown();
    }

    // Ids hold the minutes and the position, so {3, 30} gives m3-0 and m30-1 and equal lengths
    // stay distinct. Durations are kept in seconds: 3 minutes become 180.
    QList<SongEntity> songsOfMinutes(const QList<int>& minutes)
    {
        QList<SongEntity> songs;
        for (int m : minutes) {
            SongEntity song = storedSong(QStringLiteral("m%1-%2").arg(m).arg(songs.size()), QStringLiteral("Song"));
            song.duration = m * 60;
            songs << song;
        }
        return songs;
    }
    // The index counts within the loaded songs, and an empty one means that no song was tapped.
    // The result is empty when there is nothing to play.
    std::optional<PlayQueue> play(QList<SongEntity> loaded, bool loadAll, std::optional<int> index, PlayMode mode,
                                  const QString& type = QStringLiteral("all_music"))
    {
        SongListSource source(SongListPageInfo{type, QString(), QStringLiteral("All")});
        return test::awaitTask(
            buildListPlayQueue(registry, database, sections, std::move(loaded), source, loadAll, index, mode));
    }
    static QStringList itemIds(const PlayQueue& queue)
    {
        QStringList ids;
        for (const QueueSong& song : queue.songs())
            ids << song.itemId.text();
        return ids;
    }
};

TEST_F(ListPlayQueueTest, ShufflingTheWholeListQueuesAtMost500Songs)
{
    QList<SongEntity> all;
    // 600 stored songs are more than the limit of 500, so a shuffled load has to leave some out.
    for (int i = 0; i < 600; ++i)
        all << storedSong(QStringLiteral("s%1").arg(i), QStringLiteral("Song %1").arg(i));
    store(all);

    // Index 3 points into the loaded page of 100, which makes s3 the tapped song. The other songs
    // can come from all 600.
    const std::optional<PlayQueue> shuffled = play(all.mid(0, 100), true, 3, PlayMode::shuffle);
    ASSERT_TRUE(shuffled.has_value());
    EXPECT_EQ(shuffled->songs().size(), 500);
    // The tapped song is in the queue and the queue starts on it.
    ASSERT_TRUE(shuffled->currentSong());
    EXPECT_EQ(shuffled->currentSong()->itemId.text(), QStringLiteral("s3"));

    // A tapped song the random load cannot pick still leads the queue without going past the limit.
    QList<SongEntity> page = all.mid(0, 100);
    // Putting the song in front makes it index 0. It is not in the database, so it can enter the
    // queue only from the loaded page, and one of the 500 places must go to it.
    page.prepend(storedSong(QStringLiteral("elsewhere"), QStringLiteral("Not stored")));
    const std::optional<PlayQueue> outside = play(page, true, 0, PlayMode::shuffle);
    ASSERT_TRUE(outside.has_value());
    EXPECT_EQ(outside->songs().size(), 500);
    ASSERT_TRUE(outside->currentSong());
    EXPECT_EQ(outside->currentSong()->itemId.text(), QStringLiteral("elsewhere"));

    const std::optional<PlayQueue> everything = play(all.mid(0, 100), true, std::nullopt, PlayMode::all,
                                                     QStringLiteral("starred_music"));
    // Favourites are read without a limit: none of these is starred, so the loaded page stays.
    ASSERT_TRUE(everything.has_value());
    EXPECT_EQ(everything->songs().size(), 100);
}

TEST_F(ListPlayQueueTest, LongAudioIsLeftOutAroundAShortTappedSongOnly)
{
    PlayerSettings settings;
    // The limit is in minutes while songs hold seconds. With 20 minutes, the songs of 30 and 45
    // are long; compared directly with seconds, even the 3-minute song of 180 would be.
    settings.excludeLongAudio = true;
    settings.longAudioMinDuration = 20;
    sections.player.set(settings);
    const QList<SongEntity> songs = songsOfMinutes({3, 30, 5, 45});
    store(songs);

    const std::optional<PlayQueue> shortTap = play(songs, false, 0, PlayMode::all);
    ASSERT_TRUE(shortTap.has_value());
    EXPECT_EQ(itemIds(*shortTap), (QStringList{QStringLiteral("m3-0"), QStringLiteral("m5-2")}));

    // Tapping a long song shows that long audio is wanted, so all four songs stay and the tapped
    // one is current.
    const std::optional<PlayQueue> longTap = play(songs, false, 1, PlayMode::all);
    ASSERT_TRUE(longTap.has_value());
    EXPECT_EQ(longTap->songs().size(), 4);
    EXPECT_EQ(longTap->currentSong()->itemId.text(), QStringLiteral("m30-1"));
}

TEST_F(ListPlayQueueTest, MissingSongsAreNeverQueuedAndEmptyListsPlayNothing)
{
    QList<SongEntity> songs = songsOfMinutes({3, 4, 5});
    // Dropping this song moves the last one from index 2 to position 1. The current song must
    // follow the tapped song, not its old index.
    songs[1].missing = true;
    store(songs);
    const std::optional<PlayQueue> queue = play(songs, false, 2, PlayMode::all);
    ASSERT_TRUE(queue.has_value());
    EXPECT_EQ(itemIds(*queue), (QStringList{QStringLiteral("m3-0"), QStringLiteral("m5-2")}));
    EXPECT_EQ(queue->currentSong()->itemId.text(), QStringLiteral("m5-2"));

    // An empty list gives no queue at all rather than a queue without songs.
    EXPECT_FALSE(play({}, false, std::nullopt, PlayMode::all).has_value());
}

TEST_F(ListPlayQueueTest, TheOverlayClosesWhenTheStoreFails)
{
    const QList<SongEntity> songs = songsOfMinutes({3});
    // This database is never opened, so reading the whole list from it throws. loadAll is true
    // below to make that read happen.
    LibraryDatabase closed;
    SongListSource source(SongListPageInfo{QStringLiteral("all_music"), QString(), QString()});
    EXPECT_THROW(test::awaitTask(buildListPlayQueue(registry, closed, sections, songs, source, true, 0, PlayMode::all)),
                 std::exception);
    // The loading overlay belongs to a shared instance, so it must also be closed on the way out
    // of an exception or it would stay on screen.
    EXPECT_FALSE(ToastCenter::instance().loadingVisible());
}

TEST(SongListSourceTest, PageSizesFollowTheListKind)
{
    // The page size is settled when the source is built and follows from the type, as id and title
    // are empty here.
    EXPECT_EQ(SongListSource(SongListPageInfo{QStringLiteral("folder"), {}, {}}).pageSize, 1000);
    EXPECT_EQ(SongListSource(SongListPageInfo{QStringLiteral("genre"), {}, {}}).pageSize, 200);
    EXPECT_EQ(SongListSource(SongListPageInfo{QStringLiteral("album"), {}, {}}).pageSize, 100);
}

} // namespace
