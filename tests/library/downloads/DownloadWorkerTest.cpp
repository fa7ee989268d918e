/*
 * Runs the download worker against a fake Subsonic server and a temporary folder, and checks
 * files, queue rows, local song records and published progress together. Songs are added and
 * queued first, then the worker takes the rows one at a time: a finished song loses its row and
 * gains a recorded path, a failed one keeps its row as failed and leaves no file. Tests that
 * interrupt a transfer pace the streams on the fake clock, wait until a body is partly received,
 * and then cancel, delete or destroy something. Progress is published separately from the worker's
 * end, so tests wait for the last message.
 */
#include "DownloadFixture.h"

#include "core/platform/FileCreationMask.h"
#include "core/storage/CachePaths.h"
#include "server/records/ClientDevice.h"

#include "FileModes.h"

#include <QFileInfo>

using namespace vantelo;
using namespace vantelo::test;

namespace {

class DownloadWorker : public DownloadFixture {
protected:
    void SetUp() override
    {
        DownloadFixture::SetUp();
        server.library().artists << FakeSubsonicArtist{QStringLiteral("ar-1"), QStringLiteral("Artist")};
        FakeSubsonicAlbum album;
        album.id = QStringLiteral("al-1");
        album.name = QStringLiteral("Album");
        album.artistId = QStringLiteral("ar-1");
        server.library().albums << album;
    }

    // Builds the target path from the row's title and suffix. The task has to be read before the
    // worker runs, because a completed download removes its row.
    QString pathOf(const DownloadTask& task) const { return QDir(folder).filePath(task.title + u'.' + task.suffix); }
    // A wrong count is reported but does not stop the test; on an empty table value(0) returns a
    // default task instead of reading out of range.
    DownloadTask onlyRow()
    {
        const QList<DownloadTask> all = rows();
        EXPECT_EQ(all.size(), 1);
        return all.value(0);
    }
    // Songs queued one after another, each a little later, so the queue
    // takes them in this order.
    QList<SongEntity> queueInOrder(const QStringList& ids)
    {
        QList<SongEntity> songs;
        for (const QString& id : ids) {
            fakeClock->advance(std::chrono::milliseconds(5));
            songs << addSong(id);
            queue({songs.last()});
        }
        return songs;
    }
    // Counts the requests to the fixture's own server only; a second server in a test keeps its
    // own record.
    int streamCalls() const { return int(server.callsOf(QStringLiteral("stream")).size()); }
    // Paced bodies: each song in 4 pieces 100 ms apart on the fake clock.
    void paceStreams()
    {
        server.quirks().streamPieces = 4;
        server.quirks().streamPieceIntervalMs = 100;
    }
    // Advances the fake clock until one stream is open and the latest message shows received
    // bytes. Needs paceStreams() before the start, which leaves 100 ms gaps in which a test can
    // step in. Returns false if that moment never comes, so callers assert it.
    bool midBody()
    {
        return advanceUntil([this] {
            return server.streamsInFlight() == 1 && !published.isEmpty()
                   && published.last().status == DownloadStatus::downloading && published.last().downloadedBytes > 0;
        });
    }
    QList<DownloadStatus> statuses()
    {
        QList<DownloadStatus> all;
        for (const DownloadTask& task : rows())
            all << task.status;
        return all;
    }
};

TEST_F(DownloadWorker, AnOriginalFileArrivesWholeWithItsLyricsAndCoverAndKeepsThePlayProgress)
{
    // With the list emptied first, songs.last() is certain to be the song added next.
    server.library().songs.clear();
    SongEntity song = addSong(QStringLiteral("s1"), 8192);
    server.library().songs.last().lyrics = QStringLiteral("la la la");
    LocalSong state = *song.localSong;
    // Progress saved before the download: recording the path and lyrics must change the record,
    // not replace it, or the 61000 would be lost.
    state.lastPlayProgress = 61000;
    awaitTask(SongQueries(database).saveLocalSong(state));
    queue({song});
    const DownloadTask task = onlyRow();

    runWorker();

    const QString path = pathOf(task);
    EXPECT_EQ(contentOf(path), server.library().songs.last().audio);
    EXPECT_TRUE(rows().isEmpty());
    // Exactly one name in the folder also shows that no partial file stayed behind.
    EXPECT_EQ(filesInFolder(), QStringList{QFileInfo(path).fileName()});
    const std::optional<LocalSong> local = localState(song.rowId);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->cachedFilePath, path);
    EXPECT_EQ(local->savedLyrics, QStringLiteral("la la la"));
    EXPECT_EQ(local->lastPlayProgress, 61000);
    EXPECT_EQ(server.callsOf(QStringLiteral("getCoverArt")).size(), 1);
    // The stream asks for the exact length, not the server's estimate.
    EXPECT_FALSE(server.callsOf(QStringLiteral("stream")).first().query.hasQueryItem(QStringLiteral("estimateContentLength")));
    // The worker can be done before its last message arrives, so the messages are waited for
    // before they are searched.
    ASSERT_TRUE(waitUntil([&] { return !published.isEmpty() && published.last().status == DownloadStatus::completed; }));
    // At least one message must report the full 8192 bytes while the status is still downloading.
    const auto downloading = std::find_if(published.begin(), published.end(), [](const DownloadTask& each) {
        return each.status == DownloadStatus::downloading && each.downloadedBytes == 8192;
    });
    ASSERT_NE(downloading, published.end());
    EXPECT_EQ(downloading->totalBytes, 8192);
    EXPECT_FALSE(runner->running);
}

// The application's own music folder is part of its profile, the user's
// alone; a folder the user chose holds the user's music, with the modes the
// user's other programs give, although the running application makes its
// own files private.
TEST_F(DownloadWorker, ASongIsPrivateInTheOwnMusicFolderAndTheUsersInAChosenOne)
{
    // Mask 022 would turn the usual 0666 into 0644, so the 0600 expected below has to come from
    // the download itself and not from the mask.
    const ScopedCreationMask usualMask(022);
    sections.transform.get().lastDownloadPath.reset();
    queue({addSong(QStringLiteral("own"))});
    DownloadTask task = onlyRow();
    runWorker();
    const QString own = QDir(CachePaths::defaultDownloadDir()).filePath(task.title + u'.' + task.suffix);
    ASSERT_TRUE(QFile::exists(own));
    EXPECT_EQ(modeOf(own), "0600");
    EXPECT_EQ(modeOf(CachePaths::defaultDownloadDir()), "0700");

    // The opposite condition for the second half: new files are now private by default, and a file
    // in the chosen folder must still end as 0644.
    keepNewFilesPrivate();
    sections.transform.get().lastDownloadPath = folder;
    queue({addSong(QStringLiteral("chosen"))});
    // Reading the row again also checks that the first song's row has gone, as onlyRow() expects a
    // single one.
    task = onlyRow();
    runWorker();
    ASSERT_TRUE(QFile::exists(pathOf(task)));
    EXPECT_EQ(modeOf(pathOf(task)), "0644");
}

TEST_F(DownloadWorker, AChunkedTranscodeReportsNoTotalAndGetsTheFormatsExtension)
{
    // A chunked reply carries no length, so progress messages have to show -1 as the total, which
    // the row text turns into a byte count.
    server.quirks().chunkedTranscodes = true;
    const SongEntity song = addSong(QStringLiteral("s1"), 5000);
    queue({song}, AudioQuality::standard);
    const DownloadTask task = onlyRow();
    // The extension is settled when the song is queued, before anything has been received.
    EXPECT_EQ(task.suffix, QStringLiteral("mp3"));

    runWorker();

    EXPECT_EQ(contentOf(pathOf(task)).size(), 5000);
    ASSERT_TRUE(waitUntil([&] { return !published.isEmpty() && published.last().status == DownloadStatus::completed; }));
    // Without this flag the loop would also pass if no progress had been published at all.
    bool sawProgress = false;
    for (const DownloadTask& each : published) {
        if (each.status == DownloadStatus::downloading && each.downloadedBytes > 0) {
            sawProgress = true;
            EXPECT_EQ(each.totalBytes, -1);
        }
    }
    EXPECT_TRUE(sawProgress);
}

// `arrange` is called after the song is queued and before the worker starts, so it can change the
// server's answers or the target folder without affecting the queueing.
struct FailedTransferCase {
    const char* name;
    std::function<void(FakeSubsonicLibraryServer& server, const QString& folder, SettingsSections& sections)> arrange;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FailedTransfer : public DownloadWorker, public ::testing::WithParamInterface<FailedTransferCase> {};

TEST_P(FailedTransfer, LeavesAFailedRowAndNoFile)
{
    const SongEntity song = addSong(QStringLiteral("s1"), 8192);
    queue({song});
    GetParam().arrange(server, folder, sections);

    runWorker();

    const DownloadTask row = onlyRow();
    EXPECT_EQ(row.status, DownloadStatus::failed);
    EXPECT_TRUE(filesInFolder().isEmpty()) << filesInFolder().join(u',').toStdString();
    EXPECT_FALSE(localState(song.rowId)->cachedFilePath);
    // The stored address keeps no credentials.
    const QString token = server.callsOf(QStringLiteral("stream")).value(0).query.queryItemValue(QStringLiteral("t"));
    // An empty token is contained in any string, so the check on the address would say nothing.
    // This also requires that every case sent a stream request, including the one whose folder
    // cannot be written.
    ASSERT_FALSE(token.isEmpty());
    EXPECT_TRUE(row.downloadUrl.contains(QStringLiteral("rest/stream")));
    EXPECT_FALSE(row.downloadUrl.contains(token));
    // The page hears of the failure instead of a frozen percentage.
    ASSERT_TRUE(waitUntil([&] { return !published.isEmpty() && published.last().status == DownloadStatus::failed; }));
    EXPECT_FALSE(runner->running);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedTransfer,
    ::testing::Values(
        FailedTransferCase{"CutAfterHalf",
                           [](FakeSubsonicLibraryServer& server, const QString&, SettingsSections&) {
                               // The connection ends after 4096 of 8192 bytes, so half a song has
                               // arrived when the transfer fails.
                               server.quirks().streamCutAfterBytes = 4096;
                           }},
        FailedTransferCase{"Status500",
                           [](FakeSubsonicLibraryServer& server, const QString&, SettingsSections&) {
                               server.answerNext(QStringLiteral("/rest/stream"), 500, 2);
                           }},
        FailedTransferCase{"XmlErrorWith200",
                           [](FakeSubsonicLibraryServer& server, const QString&, SettingsSections&) {
                               // The HTTP status is a success and only the body tells of the
                               // error, so the worker has to look at the reply before keeping it
                               // as audio.
                               server.overrideMethod(QStringLiteral("stream"), [&server](const RecordedRequest&) {
                                   return server.failure(70, QStringLiteral("Song not found"));
                               });
                           }},
        // A folder that cannot be written (a file stands where its parent
        // should be; permissions alone do not stop a test run as root).
        FailedTransferCase{"UnwritableFolder",
                           [](FakeSubsonicLibraryServer&, const QString& folder, SettingsSections& sections) {
                               // The blocker lies beside the download folder, not in it, so the
                               // check for an empty folder does not see it.
                               const QString blocker = QFileInfo(folder).dir().filePath(QStringLiteral("blocker"));
                               QFile file(blocker);
                               file.open(QIODevice::WriteOnly);
                               sections.transform.get().lastDownloadPath = blocker + QStringLiteral("/music");
                           }}),
    [](const ::testing::TestParamInfo<FailedTransferCase>& info) { return std::string(info.param.name); });

TEST_F(DownloadWorker, PauseAllMidBodyFailsTheTransferPausesTheRestAndStops)
{
    paceStreams();
    queueInOrder({QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3")});
    startWorker();
    ASSERT_TRUE(midBody());

    // All rows are paused before the cancel. In the other order the loop could find s2 still
    // pending and start it.
    awaitTask(DownloadTaskTable(database).pauseDownloadTasks());
    runner->cancel();

    ASSERT_TRUE(advanceUntil([this] { return statuses().contains(DownloadStatus::failed) && server.streamsInFlight() == 0; }));
    // Gives a loop that had not really stopped the chance to take another step before the counts
    // are checked.
    drainEvents();
    // s1 was in transfer and ends as failed, not paused; the two that were waiting stay paused.
    // The list follows the order of rows(), where the failed one comes last.
    EXPECT_EQ(statuses(), (QList<DownloadStatus>{DownloadStatus::paused, DownloadStatus::paused, DownloadStatus::failed}));
    EXPECT_EQ(streamCalls(), 1);
    EXPECT_TRUE(filesInFolder().isEmpty());
    EXPECT_FALSE(runner->running);
}

TEST_F(DownloadWorker, AStartWhileTheInterruptedLoopFinishesItsStepRunsNoSecondStream)
{
    paceStreams();
    queueInOrder({QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3")});
    startWorker();
    ASSERT_TRUE(midBody());

    // Start All right after a cancel: the holder sees `running` false at once.
    runner->cancel();
    EXPECT_FALSE(runner->running);
    // Two starts while the old loop is still ending its step: neither may open a stream beside the
    // one being cut off.
    startWorker();
    startWorker();

    // The interrupted s1 leaves the one remaining row, while s2 and s3 complete and lose theirs.
    // That makes three stream requests, two files and never more than one stream at a time.
    ASSERT_TRUE(advanceUntil([this] { return rows().size() == 1 && !runner->running && server.streamsInFlight() == 0; }));
    EXPECT_EQ(server.maxStreamsInFlight(), 1);
    EXPECT_EQ(statuses(), QList<DownloadStatus>{DownloadStatus::failed});
    EXPECT_EQ(streamCalls(), 3);
    EXPECT_EQ(filesInFolder().size(), 2);
}

TEST_F(DownloadWorker, DeletingTheCurrentTaskStopsItsTransferAndTheOthersGoOn)
{
    paceStreams();
    const QList<SongEntity> songs = queueInOrder({QStringLiteral("s1"), QStringLiteral("s2")});
    const SongEntity& first = songs[0];
    const SongEntity& second = songs[1];
    startWorker();
    ASSERT_TRUE(midBody());

    // The row is deleted before the cancel, so the interrupted transfer has no row left to mark as
    // failed. No new start follows: the second song must be fetched all the same.
    awaitTask(DownloadTaskTable(database).deleteDownloadTask(first.rowId));
    runner->cancel();

    ASSERT_TRUE(advanceUntil([this] { return rows().isEmpty() && !runner->running && server.streamsInFlight() == 0; }));
    // The song itself is still stored after its task is deleted, only without a recorded file.
    EXPECT_FALSE(localState(first.rowId)->cachedFilePath);
    EXPECT_TRUE(localState(second.rowId)->cachedFilePath);
    EXPECT_EQ(filesInFolder().size(), 1);
}

TEST_F(DownloadWorker, ASongDeletedMidBodyLeavesNoRowThatEveryStepWouldFindAgain)
{
    paceStreams();
    const SongEntity song = addSong(QStringLiteral("s1"));
    queue({song});
    startWorker();
    ASSERT_TRUE(midBody());

    // Removes the song while its task is in transfer, with no cancel. A row left pending for a
    // missing song would be picked up at each step, so the worker has to drop it; the single
    // stream request shows that it did not try again.
    awaitTask(SongQueries(database).deleteSongsOfServer(serverId(), std::nullopt));

    ASSERT_TRUE(advanceUntil([this] { return !runner->running && server.streamsInFlight() == 0 && rows().isEmpty(); }));
    EXPECT_EQ(streamCalls(), 1);
}

TEST_F(DownloadWorker, ASongOfAnotherServerComesFromThatServer)
{
    FakeSubsonicLibraryServer other;
    other.addUser(QStringLiteral("alice"), QStringLiteral("s3cret"));
    HostInfo host;
    host.url = other.hostUrl();
    std::vector<ServerCredentials> users{aliceCredentials()};
    const ServerConfigPtr second = newServerConfig(std::move(users), {host}, MusicServerType::subsonic);
    records.device->putServer(second);
    // Attached again after the second server was added to the device.
    registry.attachClientDevice(records.device);
    client().setLineChosen(true);
    second->api()->setLineChosen(true);
    FakeSubsonicSong remote;
    remote.id = QStringLiteral("b1");
    remote.title = QStringLiteral("Elsewhere");
    remote.audio = audioOf(remote.id, 3000);
    other.library().songs << remote;
    SongEntity song = storedSong(QStringLiteral("b1"), QStringLiteral("Elsewhere"));
    song.serverId = second->id();
    // The model is rebuilt after the server id changes, and the local record is made last so that
    // it carries the final rowId.
    song = buildSongModel(song);
    song.localSong = LocalSong{song.rowId};
    store({song});
    queue({song});

    runWorker();

    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(other.callsOf(QStringLiteral("stream")).size(), 1);
    // The fixture's server stays the first one of the device but must not be asked for a song of
    // the other.
    EXPECT_EQ(streamCalls(), 0);
    EXPECT_EQ(contentOf(*localState(song.rowId)->cachedFilePath), remote.audio);
}

TEST_F(DownloadWorker, ARunnerGoneMidBodyKeepsDoneSongsAndLeavesThePendingRowWithoutFile)
{
    paceStreams();
    const QList<SongEntity> songs = queueInOrder({QStringLiteral("s1"), QStringLiteral("s2")});
    const SongEntity& first = songs[0];
    const SongEntity& second = songs[1];
    startWorker();
    // Waits for s1 to complete first. midBody() alone would already hold during the first song,
    // and the test needs the second.
    ASSERT_TRUE(advanceUntil([&] {
        return std::any_of(published.begin(), published.end(), [&](const DownloadTask& task) {
            return task.id == first.rowId && task.status == DownloadStatus::completed;
        });
    }));
    ASSERT_TRUE(midBody());

    // Destroys the runner in the middle of a transfer. Unlike a cancel, this must leave the row
    // pending, so that a later run takes it again, and must remove the partial file.
    runner.reset();
    drainEvents();

    const QList<DownloadTask> left = rows();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().id, second.rowId);
    EXPECT_EQ(left.first().status, DownloadStatus::pending);
    EXPECT_EQ(filesInFolder(), QStringList{QFileInfo(*localState(first.rowId)->cachedFilePath).fileName()});
}

TEST_F(DownloadWorker, AFileAlreadyInPlaceIsRecordedWithoutAnotherRequest)
{
    const SongEntity song = addSong(QStringLiteral("s1"));
    queue({song});
    const DownloadTask task = onlyRow();
    // As left by a run that ended after the rename, before the record.
    QFile file(pathOf(task));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("audio");
    // Closed before the run, so that the file is complete on disk when the worker looks for it.
    file.close();

    runWorker();

    EXPECT_EQ(streamCalls(), 0);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(localState(song.rowId)->cachedFilePath, pathOf(task));
}

} // namespace
