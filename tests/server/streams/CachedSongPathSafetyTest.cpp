/*
 * Checks that cachedSongPath() builds a path inside the cache folder even when the names sent by a
 * server contain separators or parent folders.
 */
#include "server/streams/StreamQuality.h"

#include "TempAppDirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

TEST(CachedSongPathSafetyTest, ServerGivenNamesStayInTheirFolders)
{
    TempAppDirs dirs;
    const QString music = dirs.root() + QStringLiteral("/music");
    const QString cache = dirs.root() + QStringLiteral("/cache/songs");
    QDir().mkpath(music);
    // Seen from the music folder, "../outside.flac" names this existing file, so finding it there
    // is not enough for it to be returned.
    QFile outside(dirs.root() + QStringLiteral("/outside.flac"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();

    const QString hostile = cachedSongPath({RowKey(QStringLiteral("plex_s1_../../x\\y%z\n")), QStringLiteral("/etc"),
                                            QStringLiteral("../outside.flac"), music, cache, AudioFormat::mp3,
                                            AudioQuality::origin});
    EXPECT_EQ(QFileInfo(hostile).absolutePath(), QDir(cache).absolutePath());
    // Separators, the percent sign and the line break become "%" and their hex code: "/" turns
    // into "%2F" and "\" into "%5C". The suffix "/etc" is treated the same way.
    EXPECT_EQ(QFileInfo(hostile).fileName(), QStringLiteral("plex_s1_..%2F..%2Fx%5Cy%25z%0A.%2Fetc"));
}

} // namespace
} // namespace vantelo::test
