/*
 * Streams a song over HTTP into a file chunk by chunk, and clears partial files left in a folder.
 * The reply's type is checked before the target is touched, and the transfer is attached to the
 * cancel handle only while the body is read. Failures become a log entry and a false result
 * instead of an exception.
 */
#include "playback/report/SongFileDownload.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/storage/PrivateFiles.h"
#include "server/http/HttpClient.h"
#include "store/cache/CacheFileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace vantelo {

namespace {

// Matches part of the lower-cased type, so "application/json; charset=utf-8" is caught; a reply
// without a type passes as audio.
bool isErrorPageType(const QByteArray& contentType)
{
    const QByteArray type = contentType.toLower();
    for (const char* kind : {"xml", "json", "html"})
        if (type.contains(kind))
            return true;
    return false;
}

void logDownloadFailure(const QString& error) { logError(QStringLiteral("下载歌曲失败：") + error); }

} // namespace

// Parameters are taken by value because the coroutine can outlive the caller's variables; the
// copied handle still shares its mark.
QCoro::Task<bool> downloadToFile(std::shared_ptr<HttpClient> http, QString address, HttpHeaders headers,
                                 QString targetPath, DownloadCancelHandle cancel)
{
    try {
        HttpRequest request = HttpRequest::get(QUrl(address));
        request.withHeaders(headers);
        QCoro::Task<std::unique_ptr<HttpStream>> opening = http->stream(std::move(request));
        std::unique_ptr<HttpStream> stream = co_await std::move(opening);
        // Nothing was attached during the request, so a cancel made meanwhile shows only in the
        // mark.
        if (cancel.isCancelled())
            co_return false;
        if (isErrorPageType(stream->head().contentType()))
            throw std::runtime_error("the server answered " + stream->head().contentType().toStdString()
                                     + " instead of audio");
        if (!makePrivateFolder(QFileInfo(targetPath).absolutePath()))
            throw std::runtime_error("cannot create the folder of " + targetPath.toStdString());
        QFile file(targetPath);
        if (!openPrivateFile(file, QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error(file.errorString().toStdString());
        // The handle does not own the stream, so the pointer is cleared on both the normal and the
        // failing way out.
        cancel.attach(stream.get());
        for (;;) {
            QCoro::Task<QByteArray> reading = stream->read();
            // An empty chunk marks the end of the body.
            const QByteArray chunk = co_await std::move(reading);
            if (chunk.isEmpty())
                break;
            if (file.write(chunk) != chunk.size())
                throw std::runtime_error(file.errorString().toStdString());
        }
        cancel.attach(nullptr);
        file.close();
        // A cancelled transfer ends like a complete one; its file is cut short.
        if (cancel.isCancelled())
            co_return false;
        // Leaves the mark set after success too, so callers must go by the returned value, not by
        // isCancelled().
        cancel.cancel();
        co_return true;
    } catch (...) {
        cancel.attach(nullptr);
        logDownloadFailure(errorText(std::current_exception()));
    }
    co_return false;
}

int deleteLeftoverTempFiles(const QString& folder)
{
    const QDir dir(folder);
    // An empty path must stop here, since QDir would take it as the working directory.
    if (folder.isEmpty() || !dir.exists())
        return 0;
    int deleted = 0;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // The folder may be one the user chose: only the cache's own names go.
        if (entry.isSymLink() || !entry.isFile() || !entry.fileName().endsWith(QStringLiteral(".temp"))
            || !isCacheNamedFile(entry.fileName()))
            continue;
        // The first file that cannot be removed ends the pass; the count covers those already
        // deleted.
        if (!QFile::remove(entry.filePath()))
            break;
        ++deleted;
    }
    return deleted;
}

} // namespace vantelo
