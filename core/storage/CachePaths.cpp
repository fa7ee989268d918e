/*
 * Joins fixed folder names onto the cache folder or the application support folder. Only paths are
 * built here; no folder is created or checked.
 */
#include "core/storage/CachePaths.h"

#include "core/settings/TransformSettings.h"
#include "core/storage/AppPaths.h"

#include <QDir>

namespace vantelo::CachePaths {

QString cacheRoot() { return QDir(AppPaths::temporaryDir()).filePath(QStringLiteral("vt_caches")); }

QString defaultSongCacheDir() { return QDir(cacheRoot()).filePath(QStringLiteral("songs")); }

QString metadataCacheDir() { return QDir(cacheRoot()).filePath(QStringLiteral("assets")); }

QString songCacheDir(SectionHolder<TransformSettings>& transform)
{
    // Unset and empty both count as no choice. A chosen folder is returned unchanged, so it may
    // lie outside the cache root.
    const std::optional<QString>& chosen = transform.get().songCachePath;
    if (chosen && !chosen->isEmpty())
        return *chosen;
    return defaultSongCacheDir();
}

// Shares the name `songs` with the song cache but lies under the support folder, apart from the
// caches.
QString defaultDownloadDir() { return QDir(AppPaths::applicationSupportDir()).filePath(QStringLiteral("songs")); }

QString backgroundImageDir()
{
    return QDir(AppPaths::applicationSupportDir()).filePath(QStringLiteral("vt_caches/bg"));
}

} // namespace vantelo::CachePaths
