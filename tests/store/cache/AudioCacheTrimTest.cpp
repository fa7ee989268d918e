/*
 * Checks the upkeep of the app's storage: trimming the audio cache, making the folders at startup
 * and measuring the space in use. The trim tests fill a temporary cache folder with large sparse
 * files, run one trim and look at which files remain. One of them trims while a download is still
 * writing its file. Time-based steps run on a fake clock, which the tests move forward by hand.
 */
#include "core/settings/TransformSettings.h"
#include "core/storage/AppPaths.h"
#include "core/storage/CachePaths.h"
#include "store/cache/AudioCacheTrim.h"
#include "store/cache/StorageFolders.h"
#include "store/cache/StorageUsage.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/proxy/CachingStreamSource.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "FakeHttpServer.h"
#include "TempAppDirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kGiB = 1024 * kMiB;

class AudioCacheTrimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings come first, because the path of the song folder is worked out from them.
        transform.set(TransformSettings{});
        songs = CachePaths::songCacheDir(transform);
        QDir().mkpath(songs);
    }

    // Sparse files, older in the order they are made (status change and
    // modification time both follow it).
    QString makeFile(const QString& name, qint64 size)
    {
        const QString path = QDir(songs).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Resizing only sets the length, so files of a gibibyte take next to no disk space.
        EXPECT_TRUE(file.resize(size));
        // Set after the resize, which would itself change the modification time. The counter puts
        // each file one second after the one before, so the order does not depend on how fast the
        // test runs.
        EXPECT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + ++m_made),
                                     QFileDevice::FileModificationTime));
        return path;
    }

    // Declared first, so the temporary folders exist before the other members and are destroyed
    // after them.
    TempAppDirs dirs;
    ScopedFakeClock clock;
    SectionHolder<TransformSettings> transform;
    QString songs;
    int m_made = 0;
};

TEST_F(AudioCacheTrimTest, ACacheAtTheLimitLosesItsOldestFilesUntilAThirdIsGone)
{
    // Two files of 1 GiB reach the limit exactly. A third of that is about 683 MiB, so removing
    // the older file is enough and the newer one stays.
    const QString oldest = makeFile(QStringLiteral("subsonic_s1_a.mp3"), kGiB);
    const QString newest = makeFile(QStringLiteral("subsonic_s1_b.mp3"), kGiB);
    AudioCacheTrim trim(transform);
    awaitTask(trim.trimAudioCache());
    EXPECT_FALSE(QFile::exists(oldest));
    EXPECT_TRUE(QFile::exists(newest));
    // The trim does not measure again at once but leaves a rescan waiting for its delay.
    EXPECT_TRUE(trim.rescanPending());
    clock->advance(AudioCacheTrim::kRescanDelay);
    // The rescan finishes some time after the clock has moved, so its result is waited for. What
    // remains is the one file of 1 GiB.
    ASSERT_TRUE(waitUntil([&] { return trim.storageUsage().audio == kGiB; }));
}

TEST_F(AudioCacheTrimTest, ACacheBelowTheLimitIsLeftAlone)
{
    // 1.5 GiB, short of the 2 GiB that set off the trim in the test before. With nothing deleted,
    // no rescan is due either.
    const QString only = makeFile(QStringLiteral("subsonic_s1_a.mp3"), kGiB + kGiB / 2);
    AudioCacheTrim trim(transform);
    awaitTask(trim.trimAudioCache());
    EXPECT_TRUE(QFile::exists(only));
    EXPECT_FALSE(trim.rescanPending());
}

TEST_F(AudioCacheTrimTest, TheWalkEndsWhenAThirdIsReachedAndSparesFoldersAndForeignFiles)
{
    QStringList files;
    // 300 files of 10 MiB make 3000 MiB, and a third of that is 1000 MiB. The files 0 to 99
    // therefore go, and the walk stops before file 100.
    for (int i = 0; i < 300; ++i)
        files << makeFile(QStringLiteral("emby_s1_%1.flac").arg(i, 3, 10, QLatin1Char('0')), 10 * kMiB);
    QDir(songs).mkpath(QStringLiteral("folder"));
    AudioCacheTrim trim(transform);
    awaitTask(trim.trimAudioCache());
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(QFile::exists(files[i]), i >= 100) << i;
    EXPECT_TRUE(QFileInfo(QDir(songs).filePath(QStringLiteral("folder"))).isDir());

    // A chosen folder may hold files that are not the cache's.
    transform.get().songCachePath = QDir(dirs.root()).filePath(QStringLiteral("chosen"));
    // Worked out again, because the changed setting moves the cache to another folder and makeFile
    // writes to wherever songs points.
    songs = CachePaths::songCacheDir(transform);
    QDir().mkpath(songs);
    // Made first, so by age it would be the first to go. Together the two files reach the limit,
    // but only the one named like a cache entry may be deleted.
    const QString foreign = makeFile(QStringLiteral("holiday.mp4"), kGiB);
    const QString cached = makeFile(QStringLiteral("plex_s1_x.mp3"), kGiB);
    awaitTask(trim.trimAudioCache());
    EXPECT_TRUE(QFile::exists(foreign));
    EXPECT_FALSE(QFile::exists(cached));
}

TEST_F(AudioCacheTrimTest, ThePartialFileOfARunningDownloadSurvivesAndStillBecomesTheSong)
{
    const QByteArray song(64 * 1024, 's');
    // Hands out the body in portions, which keeps the download unfinished for as long as the test
    // needs.
    auto feed = std::make_shared<FakeBodyFeed>(song);
    FakeHttpServer upstream;
    FakeReply reply;
    reply.headers.emplaceBack("Content-Type", "audio/mpeg");
    reply.feed = feed;
    upstream.route("GET", QStringLiteral("/stream"), reply);
    NativeHttpClientHolder outsideHttp;
    const QString cacheFile = QDir(songs).filePath(QStringLiteral("subsonic_s1_playing.mp3"));
    auto source = CachingStreamSource::create(outsideHttp, QStringLiteral("subsonic_s1_playing"),
                                              QUrl(upstream.url(QStringLiteral("/stream"))), cacheFile);
    // Started but not awaited, since the download has to be still running when the trim comes.
    QCoro::Task<StreamSourceResponse> answer = source->request(std::nullopt, std::nullopt);
    feed->release(1000);
    const QString part = source->partialCacheFile();
    // Waits until the 1000 bytes have reached the disk, so the trim is sure to meet a partial
    // file.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(part).size() == 1000; }));
    // The partial file is the oldest file of a cache over its limit.
    const QString older = makeFile(QStringLiteral("subsonic_s1_a.mp3"), kGiB);
    const QString newer = makeFile(QStringLiteral("subsonic_s1_b.mp3"), kGiB);

    AudioCacheTrim trim(transform);
    awaitTask(trim.trimAudioCache());
    EXPECT_TRUE(QFile::exists(part));
    EXPECT_FALSE(QFile::exists(older));
    EXPECT_TRUE(QFile::exists(newer));

    feed->releaseAll();
    // The clock is moved on at each poll, because the delay before the rename starts only once the
    // download has ended, and the test cannot tell when that is. A single step could come too
    // early.
    ASSERT_TRUE(waitUntil([&] {
        clock->advance(CachingStreamSource::kRenameDelay);
        return QFile::exists(cacheFile);
    }));
    QFile cached(cacheFile);
    ASSERT_TRUE(cached.open(QIODevice::ReadOnly));
    // Compares the whole body: had the trim disturbed the partial file, the first 1000 bytes would
    // be at risk.
    EXPECT_EQ(cached.readAll(), song);
}

TEST(StorageFoldersTest, TheStepMakesTheFoldersAndWaitsForTheBackgroundItIsHanded)
{
    // Each pass gets new temporary folders, so those made in the first cannot satisfy the second.
    for (const bool withPreparation : {false, true}) {
        TempAppDirs dirs;
        SectionHolder<TransformSettings> transform;
        transform.set(TransformSettings{});
        AudioCacheTrim trim(transform);
        bool prepared = false;
        // Left empty in the first pass, where the step has to do without it.
        BackgroundImagePreparation preparation;
        if (withPreparation)
            preparation = [&]() -> QCoro::Task<> {
                // Prepared in the folder the step has made by then.
                prepared = QFileInfo(CachePaths::backgroundImageDir()).isDir();
                // Makes the lambda a coroutine. Its captures live in the lambda object and not in
                // the coroutine, so whoever receives it must keep it until the task has finished.
                co_return;
            };
        awaitTask(prepareStorageFolders(trim, std::move(preparation)));
        // True in the second pass only if the task was run to its end and found its folder already
        // made.
        EXPECT_EQ(prepared, withPreparation);
        EXPECT_TRUE(QFileInfo(CachePaths::defaultDownloadDir()).isDir()) << withPreparation;
        EXPECT_TRUE(QFileInfo(QDir(AppPaths::temporaryDir()).filePath(QStringLiteral("vt_caches/songs"))).isDir());
    }
}

TEST(StorageUsageTest, FilesCountByTheFolderTheyLieIn)
{
    TempAppDirs dirs;
    SectionHolder<TransformSettings> transform;
    transform.set(TransformSettings{});
    // Writes real bytes, unlike the sparse files above. The ASSERT leaves only this lambda, not
    // the test that calls it.
    const auto put = [](const QString& folder, const char* name, qint64 size) {
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    };
    // Every size is different, so a file counted under the wrong heading changes the figures. The
    // download and the file lying directly in the temporary folder, 5000 and 7000 bytes, must not
    // appear in any of them.
    put(CachePaths::defaultSongCacheDir(), "subsonic_s1_a.mp3", 300);
    put(CachePaths::metadataCacheDir(), "subsonic_abc.jpg", 20);
    put(QDir(AppPaths::applicationSupportDir()).filePath(QStringLiteral("vt_caches/logs")), "vantelo.log", 4);
    put(CachePaths::defaultDownloadDir(), "downloaded.flac", 5000);
    put(AppPaths::temporaryDir(), "elsewhere.bin", 7000);
    AudioCacheTrim trim(transform);
    EXPECT_EQ(trim.storageUsage(), StorageUsage{}) << "nothing measured yet";
    const StorageUsage usage = awaitTask(trim.measureStorageUsage());
    EXPECT_EQ(usage, (StorageUsage{300, 20, 4}));
    // The measured figures are also kept, so later calls of storageUsage answer without a new
    // scan.
    EXPECT_EQ(trim.storageUsage(), usage);
    // The free function comes to the same result from the settings alone, without a trim object.
    EXPECT_EQ(awaitTask(computeStorageUsage(transform)), usage);
}

} // namespace
} // namespace vantelo::test
