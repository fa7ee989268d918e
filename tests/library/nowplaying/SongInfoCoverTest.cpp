/*
 * Loads album covers through SongInfoCover on top of the cover cache and registry of the fixture.
 * A test sets the view's song, awaits loadSongInfoCover(), and then looks at the loading flag, the
 * cover file and the number of cover requests.
 */
#include "library/nowplaying/SongInfoCover.h"

#include "FakePicture.h"
#include "tests/library/support/CoverLoadingFixture.h"
#include "tests/server/core/LoggedLines.h"

#include <QFile>

using namespace vantelo;

namespace {

class SongInfoCoverTest : public test::CoverLoadingFixture {
protected:
    // A queued Subsonic song: its album's cover is asked for.
    QueueSong queued(const QString& albumId) const
    {
        QueueSong song;
        song.serverType = QStringLiteral("subsonic");
        song.serverId = serverId();
        song.itemId = ItemId(QStringLiteral("s1"));
        song.albumId = albumId;
        song.coverId = albumId;
        return song;
    }
};

} // namespace

TEST_F(SongInfoCoverTest, OneLoadAtATimeFindsTheAlbumCover)
{
    SongInfoCover view(cache, registry);
    QList<bool> redraws;
    // Records the loading state at the moment of the signal, so the list shows both how often and
    // in which state a redraw was asked for.
    QObject::connect(&view, &SongInfoCover::changed, [&] { redraws << view.loading(); });
    view.song = queued(QStringLiteral("al-1"));
    auto first = view.loadSongInfoCover();
    // Must be called before the first task is awaited, or the two loads would not overlap.
    auto second = view.loadSongInfoCover(); // returns at once, does not queue
    test::awaitTask(std::move(first));
    test::awaitTask(std::move(second));
    EXPECT_EQ(coverRequests(), 1);
    // One redraw when loading starts and one when it ends; the second call adds none.
    EXPECT_EQ(redraws, (QList<bool>{true, false}));
    ASSERT_TRUE(view.coverFile().has_value());
    QFile file(*view.coverFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), test::fakePicture("png", QStringLiteral("al-1"))) << "the album's own cover";
}

TEST_F(SongInfoCoverTest, NoSongLoadsNothing)
{
    SongInfoCover view(cache, registry);
    int redraws = 0;
    QObject::connect(&view, &SongInfoCover::changed, [&] { ++redraws; });
    test::awaitTask(view.loadSongInfoCover());
    EXPECT_EQ(redraws, 0);
    EXPECT_FALSE(view.loading());
    EXPECT_EQ(coverRequests(), 0);
}

TEST_F(SongInfoCoverTest, AnUnresolvableCoverIsLoggedAndKeepsTheEarlierFile)
{
    test::LoggedLines log;
    SongInfoCover view(cache, registry);
    view.song = queued(QStringLiteral("al-1"));
    test::awaitTask(view.loadSongInfoCover());
    const std::optional<QString> earlier = view.coverFile();
    ASSERT_TRUE(earlier.has_value());

    // With neither an album id nor a cover id there is nothing to ask a cover for.
    QueueSong nameless = queued(QString());
    nameless.coverId.clear();
    view.song = nameless;
    test::awaitTask(view.loadSongInfoCover());
    EXPECT_FALSE(view.loading());
    // The failed load ends normally and leaves the path of the first song's cover in place.
    EXPECT_EQ(view.coverFile(), earlier);
    EXPECT_TRUE(log.text().contains(QStringLiteral("加载封面失败：")));
}
