/*
 * Runs the cleaning and the moving of cache folders on real files in temporary folders. Each test
 * lays files out with put, starts the work, then compares the returned FileWorkResult and the
 * names left on disk. The three numbers in that result stand for files handled, files left alone
 * and files that failed. For the move, RunningDownload holds a streamed song half written, so that
 * a partial file in use lies among the files to be moved.
 */
#include "server/http/NativeHttpClientHolder.h"
#include "server/proxy/CachingStreamSource.h"
#include "store/cache/CacheFolderWork.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "FakeHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

// The name may hold folders, so the parent of the full path is created and not just the folder
// itself. A file already there is truncated. The check uses EXPECT because ASSERT returns without
// a value, which a function returning QString cannot do.
QString put(const QString& folder, const QString& name, const QByteArray& bytes = "x")
{
    const QString path = QDir(folder).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Lists direct children only, without folders. Hidden files are included, so a stray temporary
// file would show up in a comparison.
QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A running download of a song into `cacheFile`, its partial file written.
struct RunningDownload {
    explicit RunningDownload(const QString& cacheFile)
    {
        FakeReply reply;
        reply.headers.emplaceBack("Content-Type", "audio/mpeg");
        reply.feed = feed;
        upstream.route("GET", QStringLiteral("/stream"), reply);
        source = CachingStreamSource::create(http, QStringLiteral("subsonic_playing"),
                                             QUrl(upstream.url(QStringLiteral("/stream"))), cacheFile);
        answer.emplace(source->request(std::nullopt, std::nullopt));
        // 100 of the 4096 bytes are let through and the rest is held back, so the download cannot
        // finish. The wait makes sure the partial file is on disk before a test lists the folder.
        feed->release(100);
        EXPECT_TRUE(waitUntil([&] { return QFileInfo(source->partialCacheFile()).size() == 100; }));
    }
    // Runs before the members are destroyed, so the held body is let go while the server and the
    // source still exist.
    ~RunningDownload() { feed->releaseAll(); }

    std::shared_ptr<FakeBodyFeed> feed = std::make_shared<FakeBodyFeed>(QByteArray(4096, 's'));
    FakeHttpServer upstream;
    NativeHttpClientHolder http;
    std::shared_ptr<CachingStreamSource> source;
    std::optional<QCoro::Task<StreamSourceResponse>> answer;
};

// Six files are listed, the one in deep included, as cleaning goes into subfolders. Three are
// deleted, two are left (the one passed as playing and My Song.flac, which has no cache name) and
// one fails, which gives {3, 2, 1}.
TEST(CacheFolderWork, CleaningDeletesOnlyTheCachesFilesAndPassesOverOneThatCannotGo)
{
    QTemporaryDir root;
    const QString songs = QDir(root.path()).filePath(QStringLiteral("songs"));
    put(songs, QStringLiteral("subsonic_s1_a.mp3"));
    put(songs, QStringLiteral("subsonic_s1_a.mp3.mime"));
    const QString playing = put(songs, QStringLiteral("plex_p1_b.flac"));
    put(songs, QStringLiteral("My Song.flac"));
    put(songs, QStringLiteral("deep/emby_e1_c.mp3"));
    const QString stuck = put(songs, QStringLiteral("jellyfin_j1_d.mp3"));
    const QString assets = QDir(root.path()).filePath(QStringLiteral("assets"));
    put(assets, QStringLiteral("navidrome_cover.jpg"));

    QList<std::pair<qsizetype, qsizetype>> steps;
    const FileWorkResult result = cleanCacheFoldersNow(
        root.path(), {QStringLiteral("songs")}, {playing}, [&](qsizetype done, qsizetype total) {
            // Listed, then replaced by a folder: its deletion fails.
            if (steps.isEmpty()) {
                // The first progress call comes with 0 done, after listing and before any
                // deletion, so the swap falls between the two. The new folder holds a file and
                // cannot be removed as a file.
                QFile::remove(stuck);
                put(stuck, QStringLiteral("inner"));
            }
            steps.append({done, total});
        });

    EXPECT_EQ(result, (FileWorkResult{3, 2, 1}));
    // The stuck name is a folder by now, so this list of files does not show it although its
    // deletion failed.
    EXPECT_EQ(namesIn(songs), (QStringList{QStringLiteral("My Song.flac"), QStringLiteral("plex_p1_b.flac")}));
    EXPECT_TRUE(QFileInfo(QDir(songs).filePath(QStringLiteral("deep"))).isDir()) << "folders stay";
    EXPECT_EQ(namesIn(assets).size(), 1) << "only the folder named";
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.first(), std::make_pair(qsizetype(0), qsizetype(6)));
    // Progress also counts the files left alone and the failed one, so it ends at 6 and not at the
    // 3 deleted.
    EXPECT_EQ(steps.last(), std::make_pair(qsizetype(6), qsizetype(6)));
}

TEST(CacheFolderWork, CleaningStopsAtTheFirstMissingFolder)
{
    QTemporaryDir root;
    const QString assets = QDir(root.path()).filePath(QStringLiteral("assets"));
    // This file has a cache name and would be deleted if assets were reached. Its survival shows
    // that the missing folder named first ended the work.
    put(assets, QStringLiteral("subsonic_cover.jpg"));
    const FileWorkResult result =
        cleanCacheFoldersNow(root.path(), {QStringLiteral("songs"), QStringLiteral("assets")}, {});
    EXPECT_EQ(result, FileWorkResult{});
    EXPECT_EQ(namesIn(assets).size(), 1);
}

TEST(CacheFolderWork, MovingRenamesOrCopiesTheCachesFilesAndLeavesTheRest)
{
    // /dev/shm lies on another volume than the temporary folder: there every rename fails.
    QTemporaryDir otherVolume(QStringLiteral("/dev/shm/vantelo-move-XXXXXX"));
    struct Case {
        const char* name;
        bool acrossVolumes;
    };
    for (const Case c : {Case{"same volume: renamed", false}, Case{"other volume: copied", true}}) {
        SCOPED_TRACE(c.name);
        // The same-volume case comes first, so it has already run when a missing second volume
        // skips the rest.
        if (c.acrossVolumes && !otherVolume.isValid())
            GTEST_SKIP() << "no second volume";
        QTemporaryDir here;
        const QString from = QDir(here.path()).filePath(QStringLiteral("songs"));
        const QString to = QDir(c.acrossVolumes ? otherVolume.path() : here.path()).filePath(QStringLiteral("new/songs"));
        put(from, QStringLiteral("subsonic_s1_a.mp3"), QByteArray(5000, 'a'));
        put(from, QStringLiteral("plex_p1_b.flac"), QByteArray(7000, 'b'));
        put(from, QStringLiteral("My Song.flac"));
        put(from, QStringLiteral("sub/emby_e1.mp3"));
        put(to, QStringLiteral("plex_p1_b.flac"), "already there");
        // Unlike cleaning, the move is not handed the files in use; it has to find this download
        // by itself.
        RunningDownload download(QDir(from).filePath(QStringLiteral("subsonic_playing.mp3")));

        qsizetype lastDone = -1;
        const FileWorkResult result =
            awaitTask(moveCacheFolder(from, to, [&](qsizetype done, qsizetype) { lastDone = done; }));

        // Only the four files directly in the source folder count: one moved, three left. The file
        // in sub is neither moved nor counted.
        EXPECT_EQ(result, (FileWorkResult{1, 3, 0}));
        EXPECT_EQ(namesIn(to), (QStringList{QStringLiteral("plex_p1_b.flac"), QStringLiteral("subsonic_s1_a.mp3")}));
        QFile moved(QDir(to).filePath(QStringLiteral("subsonic_s1_a.mp3")));
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
        EXPECT_EQ(moved.readAll(), QByteArray(5000, 'a'));
        EXPECT_EQ(namesIn(from), (QStringList{QStringLiteral("My Song.flac"), QStringLiteral("plex_p1_b.flac"),
                                              QStringLiteral("subsonic_playing.mp3.part")}))
            << "foreign files, files the target holds and the download in use stay";
        EXPECT_TRUE(QFile::exists(QDir(from).filePath(QStringLiteral("sub/emby_e1.mp3"))));
        EXPECT_GE(lastDone, 0);
    }
}

TEST(CacheFolderWork, MovingAFolderOntoItselfOrFromNowhereTouchesNothing)
{
    QTemporaryDir here;
    const QString songs = QDir(here.path()).filePath(QStringLiteral("songs"));
    put(songs, QStringLiteral("subsonic_s1_a.mp3"));
    const QString link = QDir(here.path()).filePath(QStringLiteral("alias"));
    ASSERT_TRUE(QFile::link(songs, link));
    // One folder in three spellings: plain, with a trailing slash and through a symbolic link.
    // Comparing the path texts would miss the last two.
    for (const QString& to : {songs, songs + QStringLiteral("/"), link}) {
        SCOPED_TRACE(to.toStdString());
        EXPECT_EQ(moveCacheFolderNow(songs, to), FileWorkResult{});
        EXPECT_EQ(namesIn(songs), QStringList{QStringLiteral("subsonic_s1_a.mp3")});
    }
    const QString elsewhere = QDir(here.path()).filePath(QStringLiteral("elsewhere"));
    EXPECT_EQ(moveCacheFolderNow(QDir(here.path()).filePath(QStringLiteral("missing")), elsewhere), FileWorkResult{});
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
}

} // namespace
} // namespace vantelo::test
