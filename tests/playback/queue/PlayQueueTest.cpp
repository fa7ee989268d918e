/*
 * Checks the play queue as a plain value, without a player or database. A queue holds its songs in
 * list order and, apart from them, a play order made of indices into that list; the current index
 * is a place in the play order, not in the list. The tests step through that order, rebuild it for
 * shuffle, and edit it by inserting, removing and rotating. They also store it as JSON, which
 * leaves the songs out, so a queue read back needs its songs restored before it has a current one.
 * The last tests cover filtering and converting library songs for the queue.
 */
#include "playback/queue/PlayQueue.h"

#include <QSet>
#include <gtest/gtest.h>

namespace vantelo {
namespace {

// The row and item keys carry the same number, so a test can tell from "row3" which list index a
// song began with, however the queue was reordered.
QueueSong song(int i)
{
    QueueSong s;
    s.rowId = RowKey(QStringLiteral("row%1").arg(i));
    s.itemId = ItemId(QStringLiteral("item%1").arg(i));
    s.title = QStringLiteral("Song %1").arg(i);
    return s;
}

// The empty play order passed here stands for list order: queueOf(3, 1) plays 0, 1, 2 and starts
// at row1.
PlayQueue queueOf(int n, std::optional<int> current, PlayMode mode = PlayMode::all)
{
    QList<QueueSong> songs;
    for (int i = 0; i < n; ++i)
        songs.append(song(i));
    return PlayQueue(songs, current, {}, QStringLiteral("q"), mode);
}

constexpr std::optional<int> none = std::nullopt;

// An empty `current` means that no song is chosen yet, and an empty `next` that there is nothing
// to go on to.
struct StepCase {
    int n;
    std::optional<int> current;
    PlayMode mode;
    bool loop;
    bool manual;
    std::optional<int> next;
};

TEST(PlayQueueTest, NextPositionFollowsModeLoopAndManual)
{
    // Repeat-one holds the song on an automatic step but not on a manual one: at place 2 of 5 the
    // results are 2 and 3. At the last place an automatic step without loop gives nothing, while a
    // manual step wraps to 0 even without loop. With no current song, the step goes to place 0.
    const StepCase cases[] = {
        {0, none, PlayMode::all, false, false, none},  {0, none, PlayMode::all, true, true, none},
        {1, none, PlayMode::all, false, false, 0},     {1, 0, PlayMode::all, false, false, none},
        {1, 0, PlayMode::all, false, true, 0},         {1, 0, PlayMode::all, true, false, 0},
        {1, 0, PlayMode::one, false, false, 0},        {2, 0, PlayMode::all, false, false, 1},
        {2, 1, PlayMode::all, false, false, none},     {2, 1, PlayMode::shuffle, true, false, 0},
        {2, 1, PlayMode::one, false, true, 0},         {2, 1, PlayMode::one, false, false, 1},
        {5, none, PlayMode::one, false, false, 0},     {5, 0, PlayMode::all, false, false, 1},
        {5, 2, PlayMode::all, false, true, 3},         {5, 2, PlayMode::one, false, false, 2},
        {5, 2, PlayMode::one, false, true, 3},         {5, 4, PlayMode::all, false, false, none},
        {5, 4, PlayMode::shuffle, false, false, none}, {5, 4, PlayMode::all, false, true, 0},
        {5, 4, PlayMode::one, true, false, 4},         {5, 4, PlayMode::one, false, true, 0},
    };
    for (const StepCase& c : cases) {
        const PlayQueue q = queueOf(c.n, c.current, c.mode);
        EXPECT_EQ(q.nextQueueIndex(c.manual, c.loop), c.next)
            << "n=" << c.n << " current=" << c.current.value_or(-1) << " mode=" << int(c.mode) << " loop=" << c.loop
            << " manual=" << c.manual;
    }
}

TEST(PlayQueueTest, EveryCombinationStaysInsideTheQueue)
{
    for (int n : {0, 1, 2, 5}) {
        // The places tried are none, the first, the middle and the last. For one song the last
        // three are all 0.
        for (std::optional<int> current : {none, std::optional<int>(0), std::optional<int>(n / 2),
                                           std::optional<int>(n - 1)}) {
            // For an empty queue n - 1 is -1, which isn't a place, so that round is skipped.
            if (current && *current < 0)
                continue;
            for (PlayMode mode : {PlayMode::all, PlayMode::shuffle, PlayMode::one}) {
                for (bool loop : {false, true}) {
                    for (bool manual : {false, true}) {
                        const PlayQueue q = queueOf(n, current, mode);
                        const auto next = q.nextQueueIndex(manual, loop);
                        const auto previous = q.previousQueueIndex();
                        // The empty queue is also tried with current 0, a place it doesn't have.
                        // Neither direction may then return an index, and the checks below would
                        // dereference an empty optional.
                        if (n == 0) {
                            EXPECT_FALSE(next);
                            EXPECT_FALSE(previous);
                            continue;
                        }
                        ASSERT_TRUE(previous);
                        EXPECT_TRUE(*previous >= 0 && *previous < n);
                        // An automatic step without loop may end the queue, so a missing next
                        // place is accepted there and just its range is checked when present.
                        if (manual || loop)
                            EXPECT_TRUE(next) << "a manual or looping step always moves";
                        if (next)
                            EXPECT_TRUE(*next >= 0 && *next < n);
                    }
                }
            }
        }
    }
}

TEST(PlayQueueTest, PreviousWrapsToTheLastInEveryMode)
{
    // Stepping back takes no loop or manual flag: place 0 of 5 wraps to 4, a single song leads
    // back to itself, and repeat-one doesn't hold the song. Without a current song the step goes
    // to the first place, not the last.
    for (PlayMode mode : {PlayMode::all, PlayMode::shuffle, PlayMode::one}) {
        EXPECT_EQ(queueOf(5, 0, mode).previousQueueIndex(), 4);
        EXPECT_EQ(queueOf(5, 3, mode).previousQueueIndex(), 2);
        EXPECT_EQ(queueOf(5, none, mode).previousQueueIndex(), 0);
        EXPECT_EQ(queueOf(1, 0, mode).previousQueueIndex(), 0);
    }
}

TEST(PlayQueueTest, ShuffleIsAPermutationWithTheCurrentSongFirstAndBackToAllKeepsIt)
{
    // A shuffle can match the expected properties by chance, so it is repeated.
    for (int round = 0; round < 20; ++round) {
        PlayQueue q = queueOf(5, 3);
        q.playMode = PlayMode::shuffle;
        q.rebuildPlayOrder();
        // The current song moves to the front of the play order, so its place becomes 0 while the
        // entry there is still list index 3. Playback of row3 goes on undisturbed.
        EXPECT_EQ(q.currentIndex(), 0);
        EXPECT_EQ(q.effectiveIndices().first(), 3);
        // The set ignores duplicates and the size check below counts them, so together they prove
        // that each of the five indices occurs exactly once.
        EXPECT_EQ(QSet<int>(q.effectiveIndices().begin(), q.effectiveIndices().end()), (QSet<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(q.effectiveIndices().size(), 5);
        EXPECT_EQ(q.currentSong()->rowId.text(), QStringLiteral("row3"));
        q.playMode = PlayMode::all;
        q.rebuildPlayOrder();
        EXPECT_EQ(q.effectiveIndices(), (QList<int>{0, 1, 2, 3, 4}));
        // Back in list order, the place has to be found again from the song: row3 was at place 0
        // of the shuffle and is at 3 now.
        EXPECT_EQ(q.currentIndex(), 3);
        EXPECT_EQ(q.currentSong()->rowId.text(), QStringLiteral("row3"));
    }
    PlayQueue empty = queueOf(0, none, PlayMode::shuffle);
    empty.rebuildPlayOrder();
    EXPECT_TRUE(empty.effectiveIndices().isEmpty());
    PlayQueue noCurrent = queueOf(3, none, PlayMode::shuffle);
    noCurrent.rebuildPlayOrder();
    // Rebuilding a shuffled queue that has songs but no current one selects its first place.
    EXPECT_EQ(noCurrent.currentIndex(), 0);
}

TEST(PlayQueueTest, RemovalsKeepTheRightSongCurrent)
{
    // `removed` and `indexAfter` are places in the play order, which equals list order for these
    // queues.
    struct Case {
        int current;
        int removed;
        QString currentAfter;
        int indexAfter;
    };
    const Case cases[] = {
        {2, 0, "row2", 1}, // before the current one: same song
        {2, 2, "row3", 2}, // the current one: the following song
        {4, 4, "row0", 0}, // the last while current: the first
        {1, 3, "row1", 1}, // after the current one: nothing moves
    };
    for (const Case& c : cases) {
        PlayQueue q = queueOf(5, c.current);
        ASSERT_TRUE(q.removeSong(c.removed));
        EXPECT_EQ(q.songs().size(), 4);
        EXPECT_EQ(q.currentIndex(), c.indexAfter);
        EXPECT_EQ(q.currentSong()->rowId.text(), c.currentAfter);
        // The play order must shrink along with the list, or it would keep an index to a song that
        // is gone.
        EXPECT_EQ(q.queueSongsInPlayOrder().size(), 4);
    }
    // Place 1 of the order 2, 0, 3, 1 is list index 0, so row0 is current. Removing place 0 takes
    // out list index 2, and the index above it drops by one: 0, 3, 1 becomes 0, 2, 1. The current
    // place moves from 1 to 0 and still means row0.
    PlayQueue shuffled(queueOf(4, 0).songs(), 1, {2, 0, 3, 1}, QStringLiteral("q"), PlayMode::shuffle);
    ASSERT_TRUE(shuffled.removeSong(0)); // song 2
    EXPECT_EQ(shuffled.effectiveIndices(), (QList<int>{0, 2, 1}));
    EXPECT_EQ(shuffled.currentSong()->rowId.text(), QStringLiteral("row0"));
    // Three songs are left, so place 7 doesn't exist and the call reports that nothing was
    // removed.
    EXPECT_FALSE(shuffled.removeSong(7));
}

// The rows of a queue's songs in play order.
QStringList playedRows(const PlayQueue& q)
{
    QStringList rows;
    for (const QueueSong& s : q.queueSongsInPlayOrder())
        rows << s.rowId.text();
    return rows;
}

TEST(PlayQueueTest, ANewQueueStartsFromItsChosenSongAndKeepsEverySong)
{
    struct Case {
        const char* name;
        std::optional<int> current;
        QList<int> order;
        QStringList played;
    };
    // Rotation cuts the play order at the chosen place and moves the front part to the end: 0, 1,
    // 2, 3 cut at 2 gives 2, 3, 0, 1. A place outside the queue leaves the given order alone, and
    // playing starts at its first entry, here row3.
    const Case cases[] = {
        {"the first song", 0, {}, {"row0", "row1", "row2", "row3"}},
        {"a later song: the ones before it go last", 2, {}, {"row2", "row3", "row0", "row1"}},
        {"none chosen: from the first", none, {}, {"row0", "row1", "row2", "row3"}},
        {"outside the songs: left as it is", 9, {3, 2, 1, 0}, {"row3", "row2", "row1", "row0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The queue starts with a saved position of 95000, so the zero expected below shows that
        // the rotation clears it.
        PlayQueue q(queueOf(4, 0).songs(), c.current, c.order, QStringLiteral("q"), PlayMode::all, 95000);
        q.rotateToCurrent();
        EXPECT_EQ(playedRows(q), c.played);
        EXPECT_EQ(q.currentIndex(), 0);
        EXPECT_EQ(q.currentSong()->rowId.text(), c.played.first());
        EXPECT_EQ(q.position, 0);
    }
}

TEST(PlayQueueTest, ThePlaceAndRestoredSongsStayInsideThePlayOrder)
{
    PlayQueue q = queueOf(3, 1);
    // An index equal to the size is already outside. A refused index must leave the current place
    // as it was, which the next check reads.
    EXPECT_FALSE(q.setCurrentIndex(3));
    EXPECT_FALSE(q.setCurrentIndex(-1));
    EXPECT_EQ(q.currentIndex(), 1);
    EXPECT_TRUE(q.setCurrentIndex(2));
    EXPECT_EQ(q.currentSong()->rowId.text(), QStringLiteral("row2"));
    EXPECT_EQ(q.positionOf(RowKey(QStringLiteral("row0"))), 0);
    EXPECT_EQ(q.positionOf(RowKey(QStringLiteral("row7"))), none);

    // The stored form has the order 0, 1, 2 but no songs. Two songs can't serve index 2, so the
    // restore is refused and there is still no current song. With three songs the saved place 1
    // resolves to row1.
    PlayQueue saved = PlayQueue::fromJson(queueOf(3, 1).toJson());
    EXPECT_FALSE(saved.restoreSongs(queueOf(2, 0).songs())) << "a song missing from the library";
    EXPECT_FALSE(saved.restoreSongs({}));
    EXPECT_EQ(saved.currentSong(), nullptr);
    EXPECT_TRUE(saved.restoreSongs(queueOf(3, 0).songs()));
    EXPECT_EQ(saved.currentSong()->rowId.text(), QStringLiteral("row1"));
}

TEST(PlayQueueTest, InsertGoesIntoThePlayOrderWithoutMovingTheCurrentPosition)
{
    PlayQueue q = queueOf(3, 1);
    // The new song takes list index 3, at the end, and that index goes in at place 2 of the play
    // order. Existing indices therefore stay valid, and the song plays right after the current
    // one.
    q.insertSong(2, song(9));
    EXPECT_EQ(q.effectiveIndices(), (QList<int>{0, 1, 3, 2}));
    EXPECT_EQ(q.currentIndex(), 1);
    EXPECT_EQ(q.nextQueueSong(false)->rowId.text(), QStringLiteral("row9"));
}

TEST(PlayQueueTest, StoredFormRoundTripsAndReadsItsDefaults)
{
    // Place 2 of the order 2, 0, 1 is list index 1. Order and place differ from the defaults, so a
    // field lost on the way would show.
    PlayQueue q(queueOf(3, 0).songs(), 2, {2, 0, 1}, QStringLiteral("album=7"), PlayMode::one, 95000,
                SongListPageInfo{QStringLiteral("album"), QStringLiteral("7"), QStringLiteral("Blue")});
    const Json json = q.toJson();
    // Comparing the text pins the key names, their order and the number stored for each value.
    // PlayMode::one is written as 2, so renumbering the enum would change the meaning of queues
    // already saved.
    EXPECT_EQ(json.dump(), R"({"id":"album=7","effectiveIndices":[2,0,1],"currentIndex":2,"position":95000,)"
                           R"("playMode":2,"pageInfo":{"type":"album","id":"7","title":"Blue"}})");
    const PlayQueue back = PlayQueue::fromJson(json);
    EXPECT_EQ(back.id, q.id);
    EXPECT_EQ(back.effectiveIndices(), q.effectiveIndices());
    EXPECT_EQ(back.currentIndex(), 2);
    EXPECT_EQ(back.position, 95000);
    EXPECT_EQ(back.playMode, PlayMode::one);
    EXPECT_EQ(back.pageInfo, q.pageInfo);
    EXPECT_TRUE(back.songs().isEmpty());

    // An object without fields is accepted and reads as shuffle with no order and no current
    // place. A field of the wrong type is an error instead, as the last check shows.
    const PlayQueue bare = PlayQueue::fromJson(Json::object());
    EXPECT_EQ(bare.playMode, PlayMode::shuffle);
    EXPECT_TRUE(bare.effectiveIndices().isEmpty());
    EXPECT_FALSE(bare.currentIndex());
    EXPECT_THROW(PlayQueue::fromJson(Json{{"effectiveIndices", "x"}}), SettingsReadError);
}

TEST(PlayQueueTest, UniquePlayableSongsKeepsFirstOfEachItemAndDropsMissing)
{
    auto entity = [](QString id, bool missing = false) {
        SongEntity s;
        s.id = std::move(id);
        s.missing = missing;
        return s;
    };
    // The first "b" is missing and the later one isn't, yet neither survives: the first entry of
    // an id decides for the whole id. The result is "a" and "c", in their original order.
    QList<SongEntity> songs{entity("a"), entity("b", true), entity("a"), entity("c"), entity("b")};
    uniquePlayableSongs(songs);
    ASSERT_EQ(songs.size(), 2);
    EXPECT_EQ(songs[0].id, QStringLiteral("a"));
    EXPECT_EQ(songs[1].id, QStringLiteral("c"));
}

TEST(QueueSongTest, ConversionFillsTheQueueFields)
{
    SongEntity s;
    s.rowId = QStringLiteral("subsonic_C_42");
    s.id = QStringLiteral("42");
    s.artists = {QStringLiteral("A"), QStringLiteral("B")};
    // The dot is in a folder name and the last part has none. The extension is taken as what
    // follows the last dot of the whole path, slash included, which gives "b/c".
    s.path = QStringLiteral("music/a.b/c");
    s.duration = 95;
    s.lyric = QStringLiteral("server lyrics");
    // The saved lyrics are two spaces. They count as absent, so the server's lyrics are used,
    // while the offset of 250 and the cached file path still come from this record.
    s.localSong = LocalSong{s.rowId, QStringLiteral("/cache/x.mp3"), {}, {}, 250, QStringLiteral("  "), {}};
    const QueueSong q = toQueueSong(s);
    EXPECT_EQ(q.rowId, RowKey(s.rowId));
    EXPECT_EQ(q.itemId, ItemId(QStringLiteral("42")));
    EXPECT_EQ(q.artist, QStringLiteral("A/B"));
    EXPECT_EQ(q.extension, QStringLiteral("b/c"));
    // The entity sets no year and no cover here. The queue song then reads 1970, and its cover id
    // falls back to the row id.
    EXPECT_EQ(q.year, 1970);
    EXPECT_EQ(q.duration, std::chrono::seconds(95));
    EXPECT_EQ(q.lyric, QStringLiteral("server lyrics")) << "blank saved lyrics give way";
    EXPECT_EQ(q.lyricOffset, 250);
    EXPECT_EQ(q.cachedFilePath, QStringLiteral("/cache/x.mp3"));
    EXPECT_EQ(q.coverId, s.rowId);
    // Without a path there is no ending to cut off, and the queue song still gets an extension.
    s.path.reset();
    EXPECT_EQ(toQueueSong(s).extension, QStringLiteral("mp3"));
}

} // namespace
} // namespace vantelo
