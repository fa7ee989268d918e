/*
 * Checks which path songCacheFile picks for a song: a recorded download, a file already in the
 * cache, or a name built from the row id and a suffix. Both tests first put default transform
 * settings into the shared holder, so that values left by another test cannot change the result.
 */
#include "core/settings/TransformSettings.h"
#include "core/storage/CachePaths.h"
#include "store/cache/CacheFileNames.h"
#include "store/cache/SongCacheFile.h"

#include "TempAppDirs.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

SongEntity song(const QString& rowId, std::optional<QString> suffix = QStringLiteral("flac"))
{
    SongEntity entity;
    entity.rowId = rowId;
    entity.suffix = std::move(suffix);
    return entity;
}

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // On failure ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(SongCacheFileTest, NamesComeFromTheRowIdAndStayInTheSongCache)
{
    TempAppDirs dirs;
    transformSettingsHolder().set(TransformSettings{});
    const QDir cache(CachePaths::songCacheDir());
    // No file has been written yet, so the path returned need not exist. Origin keeps the song's
    // own suffix, high gives mp3.
    EXPECT_EQ(songCacheFile(song(QStringLiteral("emby_s1_42")), AudioQuality::origin),
              cache.filePath(QStringLiteral("emby_s1_42.flac")));
    EXPECT_EQ(songCacheFile(song(QStringLiteral("emby_s1_42")), AudioQuality::high),
              cache.filePath(QStringLiteral("emby_s1_42.mp3")));
    // Once the mp3 exists, asking for origin yields that file instead of the flac name.
    touch(cache.filePath(QStringLiteral("emby_s1_42.mp3")));
    EXPECT_EQ(songCacheFile(song(QStringLiteral("emby_s1_42")), AudioQuality::origin),
              cache.filePath(QStringLiteral("emby_s1_42.mp3")));

    const QString hostile = songCacheFile(song(QStringLiteral("plex_s1_../../x\\y%z\n"), QStringLiteral("/etc")),
                                          AudioQuality::origin);
    EXPECT_EQ(QFileInfo(hostile).absolutePath(), cache.absolutePath());
    // Slash, backslash, percent and newline are escaped in the row id and the suffix alike, while
    // dots stay. With no separator left, the dots cannot climb out of the folder.
    EXPECT_EQ(QFileInfo(hostile).fileName(), QStringLiteral("plex_s1_..%2F..%2Fx%5Cy%25z%0A.%2Fetc"));
    EXPECT_TRUE(isCacheNamedFile(QFileInfo(hostile).fileName()));
    EXPECT_FALSE(isCacheNamedFile(QStringLiteral("notes.txt")));
}

TEST(SongCacheFileTest, ARecordedDownloadIsUsedOnlyInsideTheDownloadFolder)
{
    TempAppDirs dirs;
    transformSettingsHolder().set(TransformSettings{});
    SongEntity entity = song(QStringLiteral("subsonic_s1_9"));
    entity.localSong = LocalSong{};
    touch(QDir(CachePaths::defaultDownloadDir()).filePath(QStringLiteral("Artist/song.flac")));
    // The recorded path is relative to the download folder.
    entity.localSong->cachedFilePath = QStringLiteral("Artist/song.flac");
    EXPECT_EQ(songCacheFile(entity, AudioQuality::origin),
              QDir(CachePaths::defaultDownloadDir()).filePath(QStringLiteral("Artist/song.flac")));

    touch(QDir(dirs.root()).filePath(QStringLiteral("outside.flac")));
    // Climbing out of the download folder makes the record count for nothing, and the cache name
    // is used.
    entity.localSong->cachedFilePath = QStringLiteral("../../../../outside.flac");
    EXPECT_EQ(songCacheFile(entity, AudioQuality::origin),
              QDir(CachePaths::songCacheDir()).filePath(QStringLiteral("subsonic_s1_9.flac")));
}

} // namespace
} // namespace vantelo::test
