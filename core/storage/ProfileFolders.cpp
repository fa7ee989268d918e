/*
 * Creates the three profile roots where missing, then narrows the permissions of the roots, their
 * direct files and a fixed list of subfolders. A root that fails is skipped and the others still
 * get their turn.
 */
#include "core/storage/ProfileFolders.h"

#include "core/storage/AppPaths.h"
#include "core/storage/CachePaths.h"
#include "core/storage/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>

namespace vantelo {

void restrictProfileToOwner()
{
    for (const QString& root : {AppPaths::applicationSupportDir(), AppPaths::configDir(), AppPaths::temporaryDir()}) {
        if (root.isEmpty() || !makePrivateFolder(root))
            continue;
        // Still needed after makePrivateFolder, which leaves the permissions of a folder that
        // already existed as they were.
        restrictToOwner(root);
        const QFileInfoList files = QDir(root).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& file : files)
            restrictToOwner(file.absoluteFilePath());
    }
    const QString supportCaches = QDir(AppPaths::applicationSupportDir()).filePath(QStringLiteral("vt_caches"));
    // These folders are not created here; restrictToOwner passes over the ones that do not exist
    // yet.
    for (const QString& folder : {supportCaches, CachePaths::backgroundImageDir(), CachePaths::defaultDownloadDir(),
                                  CachePaths::cacheRoot(), CachePaths::defaultSongCacheDir(),
                                  CachePaths::metadataCacheDir()})
        restrictToOwner(folder);
}

} // namespace vantelo
