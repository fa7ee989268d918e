/*
 * Checks what deleting a song does to its files, its library row, its playlist entries and the
 * playing queue, on a server kind that refuses deletions. SetUp stores one song that has both a
 * cached copy and a download on disk. Each test runs the deletion and then looks at the disk, the
 * database and the returned outcome. Paths recorded in the library are not taken at their word: a
 * file that really lies outside the song folders must survive.
 */
#include "library/songs/DeleteSongFiles.h"

#include "core/bus/AppEventBus.h"
#include "core/settings/TransformSettings.h"
#include "core/shell/SharedUiState.h"
#include "model/events/AppEvents.h"
#include "playback/player/PlayerController.h"
#include "server/streams/StreamQuality.h"
#include "store/db/PlaylistQueries.h"

#include "PlaybackSettings.h"
#include "ScriptedPlayerBackend.h"
#include "tests/library/support/LibraryOpsFixture.h"

#include <QFile>

using namespace vantelo;

namespace {

class DeleteSongFilesTest : public test::LibraryOpsFixture {
protected:
    void SetUp() override
    {
        LibraryOpsFixture::SetUp();
        sections.transform.set(TransformSettings{});
        // The folders are made first, because opening a file for writing does not create its
        // parent folders.
        QDir(dirs.root()).mkpath(QStringLiteral("music/a"));
        QDir(dirs.root()).mkpath(QStringLiteral("cache"));
        QDir(dirs.root()).mkpath(QStringLiteral("outside"));
        song = storedSong(QStringLiteral("s1"), QStringLiteral("Blue"));
        song.suffix = QStringLiteral("mp3");
        // Recorded relative to the music folder, so it stands for music/a/s1.mp3 under the
        // temporary root, the same file that downloaded names.
        song.localSong->cachedFilePath = QStringLiteral("a/s1.mp3");
        store({song});
        // One playlist entry points at the song, so a test can tell whether the deletion touched
        // the playlists.
        test::awaitTask(PlaylistQueries(database).saveSongListRelations(
            {SongListRelation{QStringLiteral("pl"), QStringLiteral("Mix"), RowKey(song.rowId), song.title, 0, QStringLiteral("1")}}));
        // The path of the cached copy is derived from the row key and the suffix, so it is asked
        // for here and not spelled out.
        cachedCopy = cachedSongPath(CachedSongQuery{RowKey(song.rowId), QStringLiteral("mp3"), std::nullopt, folders.musicFolder,
                                                    folders.songCacheFolder});
        downloaded = path(QStringLiteral("music/a/s1.mp3"));
        write(cachedCopy);
        write(downloaded);
    }
    void TearDown() override
    {
        LibraryOpsFixture::TearDown();
    }
    QString path(const QString& relative) const { return QDir(dirs.root()).filePath(relative); }
    static void write(const QString& file)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << file.toStdString();
        out.write("audio");
    }
    // Passes the member song as it stands, so a test that changes it must also store it to keep
    // the row and the argument alike.
    Outcome run(bool alsoFromServer)
    {
        return test::awaitTask(deleteSongFiles(registry, database, {song}, alsoFromServer, folders, bus, &player));
    }
    std::optional<SongEntity> stored()
    {
        return test::awaitTask(SongQueries(database).querySongByServerItemId(serverId(), QStringLiteral("s1")));
    }
    int relations()
    {
        return int(test::awaitTask(PlaylistQueries(database).querySongListRelationRange(QStringLiteral("pl"), 0, 100)).size());
    }

    // The initializer calls path(), which needs the temporary root; that belongs to the base
    // fixture and is constructed earlier.
    SongFileFolders folders{path(QStringLiteral("music")), path(QStringLiteral("cache"))};
    SongEntity song;
    QString cachedCopy;
    QString downloaded;
    // Declaration order matters from here on: the player takes the shared state and the event
    // stream in its constructor and later gets a pointer to the backend. Declared last, it is
    // destroyed before them.
    SharedUiState shared;
    PlayerEventStream playerEvents;
    test::ScriptedPlayerBackend backend{PlayerType::local};
    PlayerController player{playerEvents, database, bus, connectivity, shared, sections};
};

TEST_F(DeleteSongFilesTest, LocalOnlyRemovesTheFilesAndForgetsTheDownloadButKeepsTheSong)
{
    const Outcome outcome = run(false);
    EXPECT_FALSE(QFile::exists(cachedCopy));
    EXPECT_FALSE(QFile::exists(downloaded));
    const std::optional<SongEntity> kept = stored();
    ASSERT_TRUE(kept.has_value());
    ASSERT_TRUE(kept->localSong.has_value());
    // The row and its local state stay, and just the recorded path is cleared, so the song no
    // longer counts as downloaded.
    EXPECT_FALSE(kept->localSong->cachedFilePath.has_value());
    EXPECT_EQ(relations(), 1);
    // A local deletion sends no request to the server.
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(outcome, Outcome::success(QStringLiteral("Delete Success")));
    // The operation leaves the toast and the overlay to its caller.
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_FALSE(ToastCenter::instance().loadingVisible());
}

TEST_F(DeleteSongFilesTest, TheSongPlayingNowForgetsItsDeletedDownload)
{
    test::usePlaybackTestSettings(sections);
    player.registerBackend(&backend);
    test::awaitTask(player.initPlayers());
    // The queue song is made from the stored row and carries its own copy of the download path,
    // which would go stale if the player were not told about the deletion.
    test::awaitTask(player.playQueue(PlayQueue({toQueueSong(*stored())}, 0, {}, {}, PlayMode::all)));
    ASSERT_TRUE(player.currentSong());
    ASSERT_EQ(player.currentSong()->cachedFilePath, QStringLiteral("a/s1.mp3"));

    run(false);
    // Lets pending events run, so that the player can read the song again before it is checked.
    test::drainEvents();
    EXPECT_FALSE(QFile::exists(downloaded));
    ASSERT_TRUE(player.currentSong());
    EXPECT_FALSE(player.currentSong()->cachedFilePath.has_value()) << "read again from the library";
}

TEST_F(DeleteSongFilesTest, AServerDeletionThatDoesNotHappenKeepsTheLibraryAndSaysWhy)
{
    // The order of the cases matters: detaching the device in the second one lasts for the rest of
    // the test.
    const struct {
        const char* name;
        bool connected;
        Outcome outcome;
    } cases[] = {
        // This server kind deletes nothing: a refusal.
        {"refused", true, Outcome::error(QStringLiteral("Delete failed"))},
        {"no server", false, Outcome::warning(QStringLiteral("Not connected to the music service"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToastCenter::instance().clear();
        if (!c.connected)
            registry.detachClientDevice();
        int deletions = 0;
        QObject context;
        bus.eventsOfType<SongsDeletedEvent>().listen(&context, [&](const SongsDeletedEvent&) { ++deletions; });
        const Outcome outcome = run(true);
        // Pending events are delivered first; otherwise a deletion event still waiting would be
        // missed and the count of 0 would prove nothing.
        test::drainEvents();
        EXPECT_FALSE(QFile::exists(downloaded)); // the local files go either way
        EXPECT_TRUE(stored().has_value());
        EXPECT_EQ(relations(), 1);
        EXPECT_EQ(deletions, 0);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_TRUE(toasts().isEmpty());
    }
}

TEST_F(DeleteSongFilesTest, AFileWhoseRealPlaceIsOutsideTheSongFoldersSurvives)
{
    const QString outside = path(QStringLiteral("outside/keep.mp3"));
    write(outside);
    // Three ways for a recorded path to leave the song folders. Taken from the music folder,
    // "../outside/keep.mp3" climbs to the root and into outside. The link has a harmless path
    // within music/a, and just its target gives it away, so comparing path texts would not be
    // enough.
    const struct {
        const char* name;
        QString recorded;
    } cases[] = {
        {"climbs out", QStringLiteral("../outside/keep.mp3")},
        {"absolute", outside},
        {"link pointing out", QStringLiteral("a/link.mp3")},
    };
    ASSERT_TRUE(QFile::link(outside, path(QStringLiteral("music/a/link.mp3"))));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        song.localSong->cachedFilePath = c.recorded;
        store({song});
        run(false);
        EXPECT_TRUE(QFile::exists(outside));
        // The file survives, but the library forgets the recorded path all the same.
        EXPECT_FALSE(stored()->localSong->cachedFilePath.has_value());
    }
}

} // namespace
