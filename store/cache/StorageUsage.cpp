/*
 * Adds up file sizes in three categories on a worker thread. The folder paths are read from the
 * settings first, on the calling thread, and handed over as plain strings; scan then walks the
 * folders and sorts each file by the prefix of its path. The song cache gets a walk of its own
 * only when it lies outside the other two folders, or its files would be counted twice.
 */
#include "store/cache/StorageUsage.h"

#include "core/logging/Log.h"
#include "core/storage/AppPaths.h"
#include "core/storage/CachePaths.h"
#include "core/text/ByteSize.h"

#include <QCoroFuture>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace vantelo {

namespace {

struct ScanFolders {
    QString cacheRoot;
    QString supportDir;
    QString downloadDir;
    QString songCacheDir;
    QString metadataDir;
};

// The closing slash keeps siblings apart: "/a/songs/" does not match "/a/songs2/x.mp3". A root
// path already ends in one and gets no second.
QString asFolderPrefix(const QString& path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return clean.endsWith(u'/') ? clean : clean + u'/';
}

void addFiles(const QString& folder, const std::function<void(const QFileInfo&)>& add)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // QDir::Files also returns links to files; counting them would add the size of their
        // target.
        if (info.isFile() && !info.isSymLink())
            add(info);
    }
}

StorageUsage scan(const ScanFolders& folders)
{
    StorageUsage result;
    const QString songs = asFolderPrefix(folders.songCacheDir);
    const QString metadata = asFolderPrefix(folders.metadataDir);
    const QString downloads = asFolderPrefix(folders.downloadDir);
    auto count = [&](const QFileInfo& info) {
        const QString path = QDir::cleanPath(info.absoluteFilePath());
        // The first match wins, so a file lands in one category only, with the song folder tested
        // before the metadata folder.
        if (path.startsWith(songs))
            result.audio += info.size();
        else if (path.startsWith(metadata))
            result.metadata += info.size();
        else
            result.other += info.size();
    };
    addFiles(folders.cacheRoot, count);
    // A song cache the user moved elsewhere is measured too, or the trim
    // would never see it grow.
    if (!songs.startsWith(asFolderPrefix(folders.cacheRoot)) && !songs.startsWith(asFolderPrefix(folders.supportDir)))
        addFiles(folders.songCacheDir, count);
    // Downloads below the support folder are left out of all three figures in this walk.
    addFiles(folders.supportDir, [&](const QFileInfo& info) {
        if (!QDir::cleanPath(info.absoluteFilePath()).startsWith(downloads))
            count(info);
    });
    return result;
}

// Built outside the coroutine: GCC 12 destroys the temporaries of an
// aggregate initialised inside one twice.
ScanFolders foldersInForce(SectionHolder<TransformSettings>& transform)
{
    return ScanFolders{CachePaths::cacheRoot(), AppPaths::applicationSupportDir(), CachePaths::defaultDownloadDir(),
                       CachePaths::songCacheDir(transform), CachePaths::metadataCacheDir()};
}

} // namespace

QCoro::Task<StorageUsage> computeStorageUsage(SectionHolder<TransformSettings>& transform)
{
    const ScanFolders folders = foldersInForce(transform);
    QFuture<StorageUsage> scanning = QtConcurrent::run(scan, folders);
    const StorageUsage result = co_await scanning;
    logInfo(QStringLiteral("歌曲占用空间: ") + formatByteSize(result.audio, 2) + QStringLiteral("，元数据占用空间: ")
            + formatByteSize(result.metadata, 2) + QStringLiteral("，系统占用空间: ") + formatByteSize(result.other, 2));
    co_return result;
}

} // namespace vantelo
