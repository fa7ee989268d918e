/*
 * Measures the stored data and, once the audio part reaches the limit, deletes the oldest cache
 * files until about a third of the measured audio size is gone. trimAudioCache measures first,
 * lists the files on a worker thread, deletes them, then starts the timer that measures again so
 * m_usage catches up. Either coroutine may outlive the object while it waits, so each checks a
 * QPointer before touching members again.
 */
#include "store/cache/AudioCacheTrim.h"

#include "core/logging/Log.h"
#include "core/settings/TransformSettings.h"
#include "core/storage/CachePaths.h"
#include "core/storage/SafeFileName.h"
#include "core/text/ByteSize.h"
#include "server/proxy/CachingStreamSource.h"
#include "store/cache/CacheFileNames.h"
#include "store/cache/StorageUsage.h"

#include <QCoroFuture>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <vector>

namespace vantelo {

namespace {

struct CachedFile {
    QString path;
    qint64 size = 0;
    QDateTime changed;  // status change time
    QDateTime modified; // breaks ties of the coarse status-change clock
};

// Every regular file below the folder, oldest status change first.
std::vector<CachedFile> listOldestFirst(const QString& folder)
{
    std::vector<CachedFile> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // A link would report its target's size, though removing it frees none of that.
        if (info.isFile() && !info.isSymLink())
            files.push_back({info.absoluteFilePath(), info.size(), info.metadataChangeTime(), info.lastModified()});
    }
    std::sort(files.begin(), files.end(), [](const CachedFile& a, const CachedFile& b) {
        // The path comes last so that files with equal times still sort the same way on each run.
        return std::tie(a.changed, a.modified, a.path) < std::tie(b.changed, b.modified, b.path);
    });
    return files;
}

} // namespace

AudioCacheTrim::AudioCacheTrim(SectionHolder<TransformSettings>& transform, QObject* parent)
    : QObject(parent), m_transform(transform)
{
    m_rescan.setSingleShot(true);
    m_rescan.setInterval(kRescanDelay);
    connect(&m_rescan, &Timer::timeout, this, [this] { measureStorageUsage(); });
}

QCoro::Task<StorageUsage> AudioCacheTrim::measureStorageUsage()
{
    QPointer<AudioCacheTrim> self(this);
    const StorageUsage measured = co_await computeStorageUsage(m_transform);
    // The cache may have gone while the scan ran off the main thread.
    if (self)
        m_usage = measured;
    // Returns the local copy, since m_usage may no longer exist here.
    co_return measured;
}

QCoro::Task<> AudioCacheTrim::trimAudioCache()
{
    QPointer<AudioCacheTrim> self(this);
    // This run measures for itself, so a pending rescan is not needed.
    m_rescan.stop();
    // Both limits are copied before the first await; a change of settings during the scan does not
    // affect this run.
    const int limit = m_transform.get().downloadLimit;
    const qint64 limitBytes = m_transform.get().downloadLimitBytes();
    const StorageUsage measured = co_await measureStorageUsage();
    // self is tested first, and a cache exactly at the limit is trimmed too.
    if (!self || measured.audio < limitBytes)
        co_return;
    appLog(QStringLiteral("音频缓存大小超过限制 %1 G，开始删除最早的文件").arg(limit));
    const QString folder = CachePaths::songCacheDir(m_transform);
    if (!QFileInfo(folder).isDir())
        co_return;
    // The listing is a free function with its own copy of the folder, so it can finish even if
    // this object is destroyed meanwhile.
    QFuture<std::vector<CachedFile>> listing = QtConcurrent::run(listOldestFirst, folder);
    const std::vector<CachedFile> files = co_await listing;
    if (!self)
        co_return;
    // The goal is a third of the measured size, not the excess over the limit. For 9 GB it is 3
    // GB: files of 2, 0.5 and 1 GB all go, 3.5 GB in total.
    const double enough = measured.audio / 3.0;
    qint64 deleted = 0;
    for (const CachedFile& file : files) {
        // Skipped files, like those that fail to be removed, add nothing to the total, so the loop
        // goes on to newer ones.
        if (!isCacheNamedFile(QFileInfo(file.path).fileName()) || !isInsideFolder(folder, file.path)
            || CachingStreamSource::isPartFileInUse(file.path))
            continue;
        if (!QFile::remove(file.path))
            continue;
        deleted += file.size;
        if (deleted >= enough)
            break;
    }
    appLog(QStringLiteral("删除了 ") + formatByteSize(deleted, 2) + QStringLiteral(" 的音频缓存"));
    m_rescan.start();
}

} // namespace vantelo
