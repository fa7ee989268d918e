#pragma once

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace vantelo {

// Files done of the files the work found, reported as it goes.
using FileWorkProgress = std::function<void(qsizetype done, qsizetype total)>;

// What one clean or move did.
struct FileWorkResult {
    qsizetype done = 0;    // files deleted or moved
    qsizetype skipped = 0; // files left alone: kept, not the cache's, in use
    qsizetype failed = 0;  // files an error passed over
    bool operator==(const FileWorkResult&) const = default;
};

// Deletes the cache's files below `cacheRoot`/name for each name in order,
// stopping at the first folder that is missing. Only files the caches named
// (isCacheNamedFile) go: a folder the user pointed at music keeps its songs.
// Files in `keep` and the partial file of a running download stay; a file
// that cannot be deleted is logged and passed over. Folders stay. Blocking:
// for a worker thread (cleanCacheFolders runs it on one).
FileWorkResult cleanCacheFoldersNow(const QString& cacheRoot, const QStringList& names, const QSet<QString>& keep,
                                    const FileWorkProgress& progress = {});

// Moves the cache's files directly inside `from` into `to` (made with its
// parents when missing) under their own names; sub-folders stay. Each file is
// renamed until a rename fails (another volume); from then on files are
// copied and the source deleted only after its whole copy is written. Nothing
// moves when both name one folder, or `from` is missing; a running download's
// partial file stays; an existing file in `to` is never overwritten. Errors
// pass over one file. Blocking, like cleanCacheFoldersNow.
FileWorkResult moveCacheFolderNow(const QString& from, const QString& to, const FileWorkProgress& progress = {});

// The two above on a worker thread; `progress` is called on the calling
// thread, at most about once per hundredth of the work and at the end.
QCoro::Task<FileWorkResult> cleanCacheFolders(QString cacheRoot, QStringList names, QSet<QString> keep,
                                              FileWorkProgress progress = {});
QCoro::Task<FileWorkResult> moveCacheFolder(QString from, QString to, FileWorkProgress progress = {});

} // namespace vantelo
