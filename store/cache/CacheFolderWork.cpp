/*
 * Deletes or moves cache files in two layers: the blocking functions ending in Now do the file
 * work and count each file they find as done, skipped or failed, and the coroutines run them on a
 * worker thread. Both kinds of work ask movableCacheFile before touching a file, so foreign names
 * and running downloads are left alone. Progress goes from StepReporter on the worker through
 * relayTo to the calling thread, where reportEnd gives the last report. That thread needs a
 * running event loop.
 */
#include "store/cache/CacheFolderWork.h"

#include "core/logging/Log.h"
#include "server/proxy/CachingStreamSource.h"
#include "store/cache/CacheFileNames.h"

#include <QCoroFuture>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <cstdio>

namespace vantelo {

namespace {

// Puts paths in one form for comparison, turning "/a/b/../c" into "/a/c". It works on the text
// alone and does not resolve links.
QString cleanAbsolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Reports every hundredth of the work and its end, so a worker walking
// 10,000 files posts about a hundred updates.
class StepReporter {
public:
    // The lower bound of 1 keeps the modulo in advance() from dividing by zero for fewer than 100
    // files. 250 files give a step of 2, so 125 reports follow the initial one.
    StepReporter(const FileWorkProgress& progress, qsizetype total)
        : m_progress(progress), m_total(total), m_step(std::max<qsizetype>(1, total / 100))
    {
        if (m_progress)
            m_progress(0, m_total);
    }
    void advance()
    {
        ++m_done;
        if (m_progress && (m_done % m_step == 0 || m_done == m_total))
            m_progress(m_done, m_total);
    }

private:
    const FileWorkProgress& m_progress;
    qsizetype m_total;
    qsizetype m_step;
    qsizetype m_done = 0;
};

// Regular files below `folder`; links are neither followed nor listed.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!it.fileInfo().isSymLink())
            files << path;
    }
    return files;
}

// A cache file that no running download writes: its partial file and the
// content type beside it stay where the download expects them.
bool movableCacheFile(const QString& path)
{
    if (!isCacheNamedFile(QFileInfo(path).fileName()) || CachingStreamSource::isPartFileInUse(path))
        return false;
    const QString mimeSuffix = QStringLiteral(".mime");
    // A content type file is judged by its download: for "plex_7.mp3.mime" the partial file asked
    // about is "plex_7.mp3.part".
    return !path.endsWith(mimeSuffix)
           || !CachingStreamSource::isPartFileInUse(path.chopped(mimeSuffix.size()) + QStringLiteral(".part"));
}

// On POSIX systems a rename replaces an existing target, so the caller has to check for one first.
bool renameInPlace(const QString& from, const QString& to)
{
    // Not QFile::rename: it copies behind a failed rename, and this work
    // must know when to switch to copying.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Compares sizes before deleting the source. A copy of the wrong size is removed and the source
// stays; if only the deletion of the source fails, both files remain and the result is false.
bool copyThenRemove(const QString& from, const QString& to)
{
    const qint64 size = QFileInfo(from).size();
    if (!QFile::copy(from, to))
        return false;
    if (QFileInfo(to).size() != size) {
        QFile::remove(to);
        return false;
    }
    QFile source(from);
    if (!source.remove()) {
        logError(QStringLiteral("删除文件失败: ") + source.errorString());
        return false;
    }
    return true;
}

// Queued on the caller's thread; `relay` lives until the worker is done.
FileWorkProgress relayTo(QObject* relay, FileWorkProgress progress)
{
    if (!progress)
        return {};
    // Runs on the worker and only queues the call. Qt drops queued calls whose receiver has been
    // destroyed, so none reaches the callback after the coroutine has ended.
    return [relay, progress = std::move(progress)](qsizetype done, qsizetype total) {
        QMetaObject::invokeMethod(relay, [progress, done, total] { progress(done, total); }, Qt::QueuedConnection);
    };
}

// The last report may still be queued when the work's end arrives, and goes
// with the relay: the end is reported here, on the caller's thread.
void reportEnd(const FileWorkProgress& progress, const FileWorkResult& result)
{
    // Each file found raises exactly one counter, so the sum is the number of files. Work that
    // found none reports no end.
    const qsizetype total = result.done + result.skipped + result.failed;
    if (progress && total > 0)
        progress(total, total);
}

} // namespace

FileWorkResult cleanCacheFoldersNow(const QString& cacheRoot, const QStringList& names, const QSet<QString>& keep,
                                    const FileWorkProgress& progress)
{
    QStringList files;
    for (const QString& name : names) {
        const QString folder = QDir(cacheRoot).filePath(name);
        // With three names and the second folder missing, only the first folder's files are
        // cleaned.
        if (!QFileInfo(folder).isDir())
            break;
        files << filesBelow(folder);
    }
    QSet<QString> kept;
    for (const QString& path : keep)
        kept.insert(cleanAbsolute(path));
    FileWorkResult result;
    StepReporter steps(progress, files.size());
    for (const QString& path : std::as_const(files)) {
        if (kept.contains(cleanAbsolute(path)) || !movableCacheFile(path)) {
            ++result.skipped;
        } else {
            QFile file(path);
            if (file.remove()) {
                ++result.done;
            } else {
                logError(QStringLiteral("删除文件失败: ") + file.errorString());
                ++result.failed;
            }
        }
        steps.advance();
    }
    return result;
}

FileWorkResult moveCacheFolderNow(const QString& from, const QString& to, const FileWorkProgress& progress)
{
    FileWorkResult result;
    const QFileInfo source(from);
    if (!source.isDir())
        return result;
    // Copying a folder onto itself would delete every file it copied.
    const QFileInfo target(to);
    // The text comparison needs no existing folder. The canonical one also sees through links, and
    // is made only for an existing target because the canonical path of a missing one is empty.
    if (cleanAbsolute(from) == cleanAbsolute(to)
        || (target.exists() && source.canonicalFilePath() == target.canonicalFilePath()))
        return result;
    if (!QDir().mkpath(to))
        return result;
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    const QDir into(to);
    bool copying = false;
    StepReporter steps(progress, entries.size());
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        const QString destination = into.filePath(entry.fileName());
        if (!movableCacheFile(path) || QFileInfo::exists(destination)) {
            ++result.skipped;
        } else {
            bool moved = false;
            // The first failed rename switches this file and all later ones to copying. Three
            // files bound for another volume cost one failed rename and three copies.
            if (!copying) {
                moved = renameInPlace(path, destination);
                copying = !moved;
            }
            if (!moved)
                moved = copyThenRemove(path, destination);
            ++(moved ? result.done : result.failed);
        }
        steps.advance();
    }
    return result;
}

QCoro::Task<FileWorkResult> cleanCacheFolders(QString cacheRoot, QStringList names, QSet<QString> keep,
                                              FileWorkProgress progress)
{
    // Lives in the coroutine frame and belongs to the calling thread, so queued reports arrive
    // there. It must outlast the worker, which the co_await below ensures.
    QObject relay;
    FileWorkProgress onWorker = relayTo(&relay, progress);
    QFuture<FileWorkResult> work = QtConcurrent::run([cacheRoot, names, keep, onWorker] {
        return cleanCacheFoldersNow(cacheRoot, names, keep, onWorker);
    });
    const FileWorkResult result = co_await work;
    reportEnd(progress, result);
    co_return result;
}

QCoro::Task<FileWorkResult> moveCacheFolder(QString from, QString to, FileWorkProgress progress)
{
    QObject relay;
    FileWorkProgress onWorker = relayTo(&relay, progress);
    QFuture<FileWorkResult> work =
        QtConcurrent::run([from, to, onWorker] { return moveCacheFolderNow(from, to, onWorker); });
    const FileWorkResult result = co_await work;
    reportEnd(progress, result);
    co_return result;
}

} // namespace vantelo
