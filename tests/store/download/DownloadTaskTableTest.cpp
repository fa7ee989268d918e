/*
 * Checks what finishing a download task does to the database. The fixture queues tasks "a" and "b"
 * in a fresh library; the tests then finish tasks through DownloadTaskTable and read the outcome
 * back through SongQueries, which works on the same database. Each awaited call completes before
 * the next starts, so the reads see the finished writes.
 */
#include "store/db/SongQueries.h"
#include "store/download/DownloadTaskTable.h"
#include "tests/store/support/LibraryFixture.h"

using namespace vantelo;

namespace {

// A pending task; the other columns keep their defaults.
DownloadTask queued(const QString& id, int minute)
{
    DownloadTask task;
    task.id = id;
    task.createTime = QDateTime(QDate(2024, 3, 9), QTime(10, minute));
    return task;
}

class FinishDownloadTask : public test::LibraryFixture {
protected:
    DownloadTaskTable tasks{database};
    SongQueries songs{database};

    void SetUp() override
    {
        test::LibraryFixture::SetUp();
        // The base SetUp must have opened the database first. A fatal failure here keeps the test
        // body from running without its two tasks.
        ASSERT_EQ(test::awaitTask(tasks.addDownloadTasks({queued(QStringLiteral("a"), 1), queued(QStringLiteral("b"), 2)})),
                  2);
    }
};

} // namespace

TEST_F(FinishDownloadTask, RecordsTheFileDeletesTheRowAndCountsTheRest)
{
    EXPECT_EQ(test::awaitTask(tasks.finishDownloadTask(QStringLiteral("a"),
                                                      DownloadedFile{QStringLiteral("/m/a.flac"), QStringLiteral("la")})),
              1);

    const std::optional<LocalSong> state = test::awaitTask(songs.queryLocalSongById(QStringLiteral("a")));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->cachedFilePath, QStringLiteral("/m/a.flac"));
    EXPECT_EQ(state->savedLyrics, QStringLiteral("la"));
    const QList<DownloadTask> left = test::awaitTask(tasks.queryAllDownloadTasks());
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().id, QStringLiteral("b"));
}

TEST_F(FinishDownloadTask, KeepsSavedLyricsWhenNoneWereFetched)
{
    test::awaitTask(tasks.recordDownloadedFile(QStringLiteral("a"), QStringLiteral("/old.flac"), QStringLiteral("kept")));

    // No lyrics are given, so the stored "kept" must survive while the path changes from /old.flac
    // to /m/a.flac.
    test::awaitTask(tasks.finishDownloadTask(QStringLiteral("a"), DownloadedFile{QStringLiteral("/m/a.flac"), std::nullopt}));

    const std::optional<LocalSong> state = test::awaitTask(songs.queryLocalSongById(QStringLiteral("a")));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->cachedFilePath, QStringLiteral("/m/a.flac"));
    EXPECT_EQ(state->savedLyrics, QStringLiteral("kept"));
}

TEST_F(FinishDownloadTask, WithoutAFileOnlyTheRowGoes)
{
    // The result is the number of tasks left after the deletion: 1 while "b" waits, then 0.
    EXPECT_EQ(test::awaitTask(tasks.finishDownloadTask(QStringLiteral("a"), std::nullopt)), 1);
    EXPECT_EQ(test::awaitTask(tasks.finishDownloadTask(QStringLiteral("b"), std::nullopt)), 0);

    EXPECT_FALSE(test::awaitTask(songs.queryLocalSongById(QStringLiteral("a"))));
    EXPECT_EQ(test::awaitTask(tasks.countDownloadTasks()), 0);
}
