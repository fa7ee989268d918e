/*
 * Checks on real temporary folders that the app's files and folders end up with the permissions
 * meant for them. The first tests cover the helpers that create or narrow single paths; the later
 * ones run restrictProfileToOwner() over a whole profile, once on an open one and once where none
 * has been made. The creation mask is set explicitly where default modes matter, because the mode
 * of a new file depends on it and the result would otherwise vary with the environment.
 */
#include "core/storage/AppPaths.h"
#include "core/storage/CachePaths.h"
#include "core/storage/PrivateFiles.h"
#include "core/storage/ProfileFolders.h"

#include "FileModes.h"
#include "TempAppDirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantelo::test {
namespace {

// A failed ASSERT ends this helper but not the calling test, which goes on without the file.
void writeFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

TEST(PrivateFiles, NewFoldersAndFilesAreTheOwnersAloneWhateverTheMask)
{
    // With this mask an ordinary new folder gets 0755 (0777 less 022) and an ordinary file 0644
    // (0666 less 022), so a result of 0700 or 0600 must come from the code under test.
    const ScopedCreationMask usualMask(022);
    QTemporaryDir root;
    const QString existing = root.filePath(QStringLiteral("existing"));
    ASSERT_TRUE(QDir().mkdir(existing));
    setModeOf(existing, 0755);

    const QString deep = existing + QStringLiteral("/a/b/c");
    ASSERT_TRUE(makePrivateFolder(deep));
    EXPECT_EQ(modeOf(existing + QStringLiteral("/a")), "0700") << "a missing parent";
    EXPECT_EQ(modeOf(existing + QStringLiteral("/a/b")), "0700");
    EXPECT_EQ(modeOf(deep), "0700");
    EXPECT_EQ(modeOf(existing), "0755") << "a folder that was there keeps its mode";
    EXPECT_TRUE(makePrivateFolder(deep)) << "an existing folder is fine";

    // Exactly the permissions asked for, also where the mask would take some.
    const ScopedCreationMask strictMask(077);
    // Under mask 077 a plain mkdir asking for 0755 would yield 0700, so these folders reach 0755
    // only if the mode is set apart from creation.
    const QString shared = root.filePath(QStringLiteral("shared/inner"));
    ASSERT_TRUE(makeFolders(shared, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                        | QFileDevice::ExeOther));
    EXPECT_EQ(modeOf(root.filePath(QStringLiteral("shared"))), "0755");
    EXPECT_EQ(modeOf(shared), "0755");

    // The strict mask's guard lives to the end of the test, so the usual mask has to be set again
    // on top of it.
    const ScopedCreationMask backToUsual(022);
    writeFile(root.filePath(QStringLiteral("plain")));
    EXPECT_EQ(modeOf(root.filePath(QStringLiteral("plain"))), "0644") << "the mask this test runs under";
    QFile own(deep + QStringLiteral("/own"));
    ASSERT_TRUE(openPrivateFile(own, QIODevice::WriteOnly));
    EXPECT_EQ(modeOf(own.fileName()), "0600");

    // "plain" was written above as a file, so no folder can be made below it and the call has to
    // report failure.
    const QString blocked = root.filePath(QStringLiteral("plain/below"));
    EXPECT_FALSE(makePrivateFolder(blocked)) << "a file stands where a folder would go";
}

TEST(PrivateFiles, RestrictingNarrowsFilesAndFoldersButNoLinkTarget)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("folder"));
    const QString file = root.filePath(QStringLiteral("file"));
    const QString outside = root.filePath(QStringLiteral("outside"));
    const QString link = root.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QDir().mkdir(folder));
    writeFile(file);
    writeFile(outside);
    ASSERT_TRUE(QFile::link(outside, link));
    setModeOf(folder, 0755);
    setModeOf(file, 0644);
    // 0664 differs from the modes of the other two paths and from 0600, so a change made through
    // the link would show.
    setModeOf(outside, 0664);

    struct Case {
        QString path;
        std::string mode;
    };
    const Case cases[] = {{folder, "0700"}, {file, "0600"}, {outside, "0664"}};
    // The link and the missing path have no expected mode of their own: the link is judged by its
    // target staying 0664, and the missing path merely has to be tolerated.
    for (const QString& path : {folder, file, link, root.filePath(QStringLiteral("missing"))})
        restrictToOwner(path);
    for (const Case& c : cases)
        EXPECT_EQ(modeOf(c.path), c.mode) << c.path.toStdString();
}

// A profile as older versions left it: everything 0755 and 0644.
TEST(ProfileFolders, AnOpenProfileIsClosedToOthersWithoutWalkingTheSongs)
{
    const ScopedCreationMask usualMask(022);
    TempAppDirs dirs;
    const QString support = AppPaths::applicationSupportDir();
    const QString cachedSong = QDir(CachePaths::defaultSongCacheDir()).filePath(QStringLiteral("s1.mp3"));
    const QString downloadedSong = QDir(CachePaths::defaultDownloadDir()).filePath(QStringLiteral("a.flac"));
    for (const QString& folder : {support + QStringLiteral("/vt_caches/logs"), CachePaths::backgroundImageDir(),
                                  CachePaths::defaultDownloadDir(), CachePaths::defaultSongCacheDir(),
                                  CachePaths::metadataCacheDir(), AppPaths::configDir()})
        ASSERT_TRUE(QDir().mkpath(folder));
    // The -wal file is SQLite's write-ahead log. It holds recent database content, so it needs the
    // same narrow mode as the database.
    const QString database = QDir(support).filePath(QStringLiteral("vantelo.db"));
    const QString settings = QDir(AppPaths::configDir()).filePath(QStringLiteral("settings.json"));
    for (const QString& file : {database, database + QStringLiteral("-wal"), settings, cachedSong, downloadedSong})
        writeFile(file);
    // Makes sure the profile really starts out open; otherwise the 0700 and 0600 below would prove
    // nothing.
    ASSERT_EQ(modeOf(support), "0755");
    ASSERT_EQ(modeOf(database), "0644");

    restrictProfileToOwner();

    for (const QString& folder : {support, AppPaths::configDir(), AppPaths::temporaryDir(),
                                  support + QStringLiteral("/vt_caches"), CachePaths::backgroundImageDir(),
                                  CachePaths::defaultDownloadDir(), CachePaths::cacheRoot(),
                                  CachePaths::defaultSongCacheDir(), CachePaths::metadataCacheDir()})
        EXPECT_EQ(modeOf(folder), "0700") << folder.toStdString();
    for (const QString& file : {database, database + QStringLiteral("-wal"), settings})
        EXPECT_EQ(modeOf(file), "0600") << file.toStdString();
    // Behind folders of 0700 the songs are out of others' reach as they are.
    EXPECT_EQ(modeOf(cachedSong), "0644");
    // The unchanged 0644 also shows that the song folders were narrowed without touching the files
    // in them.
    EXPECT_EQ(modeOf(downloadedSong), "0644");
}

TEST(ProfileFolders, AMissingProfileIsMadePrivate)
{
    const ScopedCreationMask usualMask(022);
    TempAppDirs dirs;
    restrictProfileToOwner();
    // Nothing was created here beforehand apart from what TempAppDirs does, so the call has to
    // make the missing roots as well as narrow them.
    for (const QString& root : {AppPaths::applicationSupportDir(), AppPaths::configDir(), AppPaths::temporaryDir()}) {
        EXPECT_EQ(modeOf(root), "0700") << root.toStdString();
        EXPECT_EQ(modeOf(QFileInfo(root).absolutePath()), "0700") << "the organisation's folder, made here too";
    }
}

} // namespace
} // namespace vantelo::test
