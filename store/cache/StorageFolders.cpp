/*
 * Creates the private storage folders at start-up, then starts the cache trim and last the
 * background preparation.
 */
#include "store/cache/StorageFolders.h"

#include "core/logging/Log.h"
#include "core/storage/AppPaths.h"
#include "core/storage/CachePaths.h"
#include "core/storage/PrivateFiles.h"
#include "store/cache/AudioCacheTrim.h"

#include <QDir>

namespace vantelo {

void initCacheDirs(const QString& base)
{
    const QString root = QDir(base).filePath(QStringLiteral("vt_caches"));
    makePrivateFolder(root);
    logDebug(QStringLiteral("缓存文件保存路径: ") + root);
    makePrivateFolder(QDir(root).filePath(QStringLiteral("songs")));
}

QCoro::Task<> prepareStorageFolders(AudioCacheTrim& trim, BackgroundImagePreparation preparation)
{
    const QString temporary = AppPaths::temporaryDir();
    const QString downloads = CachePaths::defaultDownloadDir();
    makePrivateFolder(downloads);
    makePrivateFolder(CachePaths::backgroundImageDir());
    logDebug(QStringLiteral("音乐文件保存路径: ") + downloads);
    initCacheDirs(temporary);
    // The task is dropped, not awaited: a QCoro task starts at once and goes on without its
    // handle. The cache folders have been set up by then.
    trim.trimAudioCache();
    if (preparation)
        co_await preparation();
}

} // namespace vantelo
