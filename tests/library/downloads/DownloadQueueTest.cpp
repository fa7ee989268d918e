/*
 * Checks which songs get a row in the download queue, first when queued directly and then through
 * the automatic download. Both paths end in the same task table, which the tests read back through
 * rows(). A song is skipped when its recorded file exists on disk, and one that already has a row
 * keeps it unchanged. The automatic download collects songs from the sources named in the settings
 * and only queues them, without sending a start event.
 */
#include "DownloadFixture.h"

#include "core/logging/Log.h"

using namespace vantelo;
using namespace vantelo::test;

namespace {

class DownloadQueue : public DownloadFixture {
protected:
    // Creates the file in the download folder and returns its path. The QFile closes when it goes
    // out of scope, so the content is written by the time a caller uses the path.
    QString existingFile(const QString& name)
    {
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("audio");
        return path;
    }
    // Works on its own copy, stores it and returns it. `localSong` must be set already, since it
    // is dereferenced here.
    SongEntity withCachedFile(SongEntity song, const QString& path)
    {
        song.localSong->cachedFilePath = path;
        store({song});
        return song;
    }
    // Sorted, so that comparisons do not depend on the order of the table.
    QStringList rowIds()
    {
        QStringList ids;
        for (const DownloadTask& task : rows())
            ids << task.id;
        ids.sort();
        return ids;
    }
};

TEST_F(DownloadQueue, ASongWhoseFileExistsIsNotQueuedAndOneWhoseFileWentIs)
{
    const SongEntity kept = withCachedFile(addSong(QStringLiteral("s1")), existingFile(QStringLiteral("s1.flac")));
    // This path is recorded but never created, so the record alone must not keep the song out of
    // the queue.
    const SongEntity gone = withCachedFile(addSong(QStringLiteral("s2")), QDir(folder).filePath(QStringLiteral("gone.flac")));

    EXPECT_EQ(queue({kept, gone}), 1);

    EXPECT_EQ(rowIds(), QStringList{gone.rowId});
}

TEST_F(DownloadQueue, ASongAlreadyQueuedKeepsItsRowAndIsStillCounted)
{
    const SongEntity song = addSong(QStringLiteral("s1"));
    queue({song}, AudioQuality::origin);
    // Pausing gives the row a state that a fresh one would not have, so a replaced or reset row
    // would show below. The second call asks for another quality for the same reason.
    awaitTask(DownloadTaskTable(database).pauseDownloadTasks(song.rowId));

    EXPECT_EQ(queue({song}, AudioQuality::low), 1);

    const QList<DownloadTask> all = rows();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first().status, DownloadStatus::paused);
    EXPECT_EQ(all.first().quality, AudioQuality::origin);
}

class AutoDownload : public DownloadQueue {
protected:
    // Songs s1 to s25 get play counts 1 to 25, and s1 and s2 are starred. They are stored again in
    // one go because the changes were made on local copies. s30 gets neither a star nor a play
    // count, so only the playlist can bring it in.
    void SetUp() override
    {
        DownloadQueue::SetUp();
        QList<SongEntity> songs;
        for (int i = 1; i <= 25; ++i) {
            SongEntity song = addSong(QStringLiteral("s%1").arg(i));
            song.playCount = i;
            if (i <= 2)
                song.starred = QDateTime::fromMSecsSinceEpoch(1700000000000 + i);
            songs << song;
        }
        store(songs);
        addSong(QStringLiteral("s30"));
        FakeSubsonicPlaylist playlist;
        playlist.id = QStringLiteral("pl-1");
        playlist.name = QStringLiteral("Road");
        playlist.owner = QStringLiteral("alice");
        playlist.entries = {QStringLiteral("s3"), QStringLiteral("s30")};
        server.library().playlists << playlist;
    }
    void run() { awaitTask(runner->autoDownloadFavorites(sink())); }
};

TEST_F(AutoDownload, WithoutSourcesNothingIsQueued)
{
    run();
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(AutoDownload, EverySourceIsQueuedOnceEvenWhenRunTwice)
{
    sections.transform.get().autoDownloadSongTypes =
        QStringList{QStringLiteral("starred_music"), QStringLiteral("frequently_song"), QStringLiteral("playlist=pl-1")};
    sections.transform.get().autoDownloadAudioQuality = AudioQuality::high;
    // s25 is downloaded already.
    SongEntity done = storedSong(QStringLiteral("s25"), QStringLiteral("Song s25"));
    // Keeps s25 the most played song, so that its existing file is what leaves it out, not its
    // rank.
    done.playCount = 25;
    withCachedFile(done, existingFile(QStringLiteral("s25.flac")));

    run();
    run();

    // The 20 most played are s6 to s25. Without s25 that leaves 19, and s5 does not move up to
    // fill the place. With s1 and s2 starred and s3 and s30 from the playlist, 23 rows are
    // expected, also after the second run.
    QStringList expected{QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3"), QStringLiteral("s30")};
    for (int i = 6; i <= 24; ++i) // the 20 most played, s25 left out
        expected << QStringLiteral("s%1").arg(i);
    QStringList ids;
    for (const DownloadTask& task : rows()) {
        // Keeps the part of the row id after the last underscore, which is the song's id on the
        // server.
        ids << task.id.section(u'_', -1);
        EXPECT_EQ(task.quality, AudioQuality::high);
    }
    ids.sort();
    expected.sort();
    EXPECT_EQ(ids, expected);
    EXPECT_TRUE(sent.isEmpty()); // only queued: the worker waits for the next start
}

TEST_F(AutoDownload, OnAMobileNetworkNothingIsQueued)
{
    // A source is set, so an empty queue can only be due to the network.
    sections.transform.get().autoDownloadSongTypes = QStringList{QStringLiteral("starred_music")};
    mobile = true;
    run();
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(AutoDownload, WithoutServerNothingIsQueued)
{
    sections.transform.get().autoDownloadSongTypes = QStringList{QStringLiteral("starred_music")};
    // With the client device detached there is no server to take the starred songs from, although
    // the source is set.
    registry.detachClientDevice();
    run();
    EXPECT_TRUE(rows().isEmpty());
}

} // namespace
