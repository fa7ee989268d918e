/*
 * Gives readers the bytes of one song while downloading it into a partial file that later becomes
 * the cache file. A request is answered from the cache file if that exists; otherwise it is queued
 * and starts or joins the download. After each chunk the download loop serves the queued reads,
 * from the partial file or, for a start not reached yet, by a separate range request upstream. A
 * broken download fails the queued reads and is dropped, so that a later request can start afresh.
 */
#include "server/proxy/CachingStreamSource.h"

#include "core/time/Delay.h"
#include "server/http/HttpError.h"
#include "server/http/HttpStream.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/proxy/FileRangeStream.h"
#include "server/proxy/StreamDownload.h"
#include "server/proxy/UpstreamBodyStream.h"

#include "core/logging/Log.h"
#include "core/storage/PrivateFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>
#include <coroutine>
#include <stdexcept>

namespace vantelo {

// A request waiting for the download; completed once, with an answer or a failure.
struct PendingStreamRead {
    // Byte offsets, with the end exclusive: start 500 and end 1000 mean 500 bytes. No start means
    // from byte 0, and no end means up to the last byte.
    std::optional<qint64> start;
    std::optional<qint64> end;
    std::optional<StreamSourceResponse> answer;
    std::exception_ptr error;
    bool done = false;
    std::coroutine_handle<> waiter;

    void complete(StreamSourceResponse response)
    {
        if (done)
            return;
        answer = std::move(response);
        finish();
    }
    void fail(std::exception_ptr failure)
    {
        if (done)
            return;
        error = std::move(failure);
        finish();
    }
    // Sets done first, so a read completed inside request(), before anything waits on it, is
    // picked up by await_ready() without suspending. Taking the handle out of waiter makes sure
    // the coroutine is resumed only once.
    void finish()
    {
        done = true;
        // Resumed from the main loop, never inside the download loop's own turn.
        if (auto handle = std::exchange(waiter, {}))
            QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
};

namespace {

// Holds a plain pointer: the waiting request keeps the read alive (an
// awaiter with a shared pointer is destroyed twice by GCC 12 here).
struct PendingAnswer {
    PendingStreamRead* read;
    bool await_ready() const noexcept { return read->done; }
    void await_suspend(std::coroutine_handle<> handle) const noexcept { read->waiter = handle; }
    // Moves the answer out, so it can be taken only once; a stored failure is thrown into the
    // waiting request instead.
    StreamSourceResponse await_resume() const
    {
        if (read->error)
            std::rethrow_exception(read->error);
        return std::move(*read->answer);
    }
};

// Absolute paths of the partial files being written, shared by all sources in the process.
// runDownload() adds a path once the file is open; failDownload() or the end of the download takes
// it out.
QSet<QString>& partFilesInUse()
{
    static QSet<QString> paths;
    return paths;
}

QString absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

// Subsonic-family servers answer a failed stream with 200 and an XML or JSON
// error document; such a body is no song.
bool isDocumentType(const QByteArray& contentType)
{
    // Parameters and case do not count: "Application/XML; charset=utf-8" is compared as
    // "application/xml". The suffix tests also catch types such as "application/problem+json".
    const QByteArray type = contentType.split(';').first().trimmed().toLower();
    return type == "text/html" || type == "text/xml" || type == "application/xml" || type == "application/json"
        || type == "text/json" || type.endsWith("+xml") || type.endsWith("+json");
}

// Text that is no number or lies below zero counts as no announced length, while 0 is kept as a
// real length.
std::optional<qint64> announcedLength(const HttpHeaders& headers)
{
    bool valid = false;
    const qint64 length = headers.valueOr("content-length").trimmed().toLongLong(&valid);
    if (!valid || length < 0)
        return std::nullopt;
    return length;
}

std::exception_ptr failure(const QString& message) { return std::make_exception_ptr(std::runtime_error(message.toStdString())); }

} // namespace

QString upstreamFailureText(const HttpError& error)
{
    if (const std::optional<int> status = error.statusCode())
        return QStringLiteral("HTTP Status Error: %1").arg(*status);
    return error.describe();
}

// Sources need a shared owner, since their coroutines call shared_from_this() to stay alive while
// they wait.
std::shared_ptr<CachingStreamSource> CachingStreamSource::create(NativeHttpClientHolder& http, QString songKey,
                                                                 QUrl uri, QString cacheFile, CachedHook onCached,
                                                                 HttpHeaders upstreamHeaders)
{
    return std::shared_ptr<CachingStreamSource>(new CachingStreamSource(http, std::move(songKey), std::move(uri),
                                                                        std::move(cacheFile), std::move(onCached),
                                                                        std::move(upstreamHeaders)));
}

HttpRequest CachingStreamSource::upstreamRequest() const
{
    HttpRequest request = HttpRequest::get(m_uri);
    request.headers = m_upstreamHeaders;
    return request;
}

CachingStreamSource::CachingStreamSource(NativeHttpClientHolder& http, QString songKey, QUrl uri, QString cacheFile,
                                         CachedHook onCached, HttpHeaders upstreamHeaders)
    : m_http(http),
      m_id(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_songKey(std::move(songKey)),
      m_uri(std::move(uri)),
      m_cacheFile(std::move(cacheFile)),
      m_onCached(std::move(onCached)),
      m_upstreamHeaders(std::move(upstreamHeaders)),
      m_progress(QFile::exists(m_cacheFile) ? 1.0 : 0.0)
{
}

CachingStreamSource::~CachingStreamSource() = default;

// The type is read from the mime file once and then kept. Without a readable file, cached answers
// fall back to audio/mpeg.
QByteArray CachingStreamSource::readCachedMimeType() const
{
    if (!m_mimeType) {
        QFile file(mimeFile());
        m_mimeType = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("audio/mpeg");
    }
    return *m_mimeType;
}

void CachingStreamSource::writeMimeFile(const QByteArray& contentType)
{
    QFile mime(mimeFile());
    if (openPrivateFile(mime, QIODevice::WriteOnly | QIODevice::Truncate))
        mime.write(contentType);
    m_mimeType = contentType;
}

// A finished download keeps the source busy until its file has been renamed, and an answer does so
// until its stream object is destroyed.
bool CachingStreamSource::isIdle() const { return !m_download && m_pending.empty() && m_openAnswers == 0; }

bool CachingStreamSource::isPartFileInUse(const QString& path) { return partFilesInUse().contains(absolute(path)); }

QCoro::Task<StreamSourceResponse> CachingStreamSource::request(std::optional<qint64> start, std::optional<qint64> end)
{
    if (QFile::exists(m_cacheFile))
        co_return answerFromCacheFile(start, end);
    auto read = std::make_shared<PendingStreamRead>();
    read->start = start;
    read->end = end;
    m_pending.push_back(read);
    // The first read starts the download, which is not awaited and goes on by itself. A read that
    // joins before the first byte stays queued until the loop has its first chunk.
    if (!m_download)
        runDownload();
    else if (m_download->received > 0 || m_download->finished)
        // Answered now rather than at the next chunk: after the last chunk
        // none comes, and a stalled upstream must not hold up a seek.
        serveWaitingReads();
    StreamSourceResponse response = co_await PendingAnswer{read.get()};
    co_return response;
}

// With a file of 1000 bytes, start 200 and end 5000 give bytes 200 to 1000, so a length of 800;
// start 1000 is out of range and throws. The end is never put before the start, so a reversed
// range gives 0 bytes.
StreamSourceResponse CachingStreamSource::answerFromCacheFile(std::optional<qint64> start, std::optional<qint64> end)
{
    const qint64 fileLength = QFileInfo(m_cacheFile).size();
    const qint64 from = start.value_or(0);
    if (start && from >= fileLength)
        throw RangeNotSatisfiable(fileLength);
    const qint64 to = std::max(from, std::min(end.value_or(fileLength), fileLength));
    notifyCached();
    StreamSourceResponse response;
    response.rangeRequestsSupported = true;
    response.sourceLength = start ? std::optional<qint64>(fileLength) : std::nullopt;
    response.contentLength = to - from;
    response.offset = start;
    response.contentType = readCachedMimeType();
    response.stream = std::make_unique<FileRangeStream>(m_cacheFile, from, to);
    track(*response.stream, false);
    return response;
}

// Runs one download from the request to the rename. Each early return goes through failDownload(),
// so no queued read is left waiting.
QCoro::Task<> CachingStreamSource::runDownload()
{
    const auto self = shared_from_this();
    const auto download = std::make_shared<StreamDownload>(partialCacheFile());
    m_download = download;
    m_percent = 0;
    // The partial file is made while the upstream request is on its way:
    // creating files costs more than a loopback round trip on a busy disk.
    QCoro::Task<std::unique_ptr<HttpStream>> opening = m_http.nativeHttpClient()->stream(upstreamRequest());
    makePrivateFolder(QFileInfo(download->partPath()).absolutePath());
    QFile part(download->partPath());
    // Unbuffered: every counted byte is in the file when readers look.
    const bool partOpen = openPrivateFile(part, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    if (partOpen)
        partFilesInUse().insert(absolute(download->partPath()));
    std::unique_ptr<HttpStream> body;
    try {
        body = co_await std::move(opening);
    } catch (const HttpError& error) {
        failDownload(download, upstreamFailureText(error));
        co_return;
    }
    const HttpResponse& head = body->head();
    if (head.statusCode != 200) {
        failDownload(download, QStringLiteral("HTTP Status Error: %1").arg(head.statusCode));
        co_return;
    }
    const std::optional<QByteArray> contentType = head.headers.value("content-type");
    if (contentType && isDocumentType(*contentType)) {
        failDownload(download, QStringLiteral("HTTP Content Error: ") + QString::fromLatin1(*contentType));
        co_return;
    }
    if (!partOpen) {
        failDownload(download, QStringLiteral("Cannot write ") + download->partPath());
        co_return;
    }
    download->sourceLength = announcedLength(head.headers);
    download->contentType = contentType.value_or("null");
    const std::optional<QByteArray> acceptRanges = head.headers.value("accept-ranges");
    // Ranges count as supported only when the header is there and is not "none"; otherwise each
    // read is given the whole song.
    download->originSupportsRanges = acceptRanges && acceptRanges->trimmed() != "none";
    download->headReceived = true;

    bool mimeWritten = false;
    for (;;) {
        QByteArray chunk;
        try {
            chunk = co_await body->read();
        } catch (const HttpError& error) {
            failDownload(download, error.message());
            co_return;
        }
        // Written at the read after the first bytes: that read waits for the
        // upstream, so the answers completed with those bytes (resumed from
        // the loop) go out first. The waiting player needs them more than
        // the file, which only a later cached answer reads.
        if (!mimeWritten && download->received > 0) {
            writeMimeFile(download->contentType);
            mimeWritten = true;
        }
        if (chunk.isEmpty())
            break;
        if (part.write(chunk) != chunk.size()) {
            failDownload(download, QStringLiteral("Cannot write ") + download->partPath());
            co_return;
        }
        // Counted after the write and before the queued reads are served, as those compare their
        // start with the count and then read the file.
        download->received += chunk.size();
        publishProgress(*download);
        download->announce();
        serveWaitingReads();
    }
    // A transcode may announce more than it sends, and a cut connection may be
    // reported as a normal end: either way the file is not the song.
    if (download->sourceLength && download->received != *download->sourceLength) {
        failDownload(download, QStringLiteral("Body ended after %1 of %2 bytes")
                                   .arg(download->received)
                                   .arg(*download->sourceLength));
        co_return;
    }
    // Without an announced length the progress stays at 0 while the body comes in, so it jumps to
    // 1 here.
    if (!download->sourceLength && m_percent != 100) {
        m_percent = 100;
        m_progress = 1.0;
    }
    // Set before the queued reads are served: it makes the received count the length and sends all
    // of them to the partial file. One that starts past the end then fails as out of range instead
    // of going upstream.
    download->finished = true;
    download->announce();
    serveWaitingReads();
    part.close();
    // Still unwritten only when the body was empty; otherwise the read that met the end has
    // already led to it.
    if (!mimeWritten)
        writeMimeFile(download->contentType);
    co_await delayFor(kRenameDelay);
    // QFile::rename() does not replace an existing file, so an old cache file has to go first. If
    // the rename fails, the partial file is removed too and a later request downloads the song
    // again.
    QFile::remove(m_cacheFile);
    if (!QFile::rename(download->partPath(), m_cacheFile)) {
        logError(QStringLiteral("缓存文件重命名失败: ") + m_cacheFile);
        QFile::remove(download->partPath());
    }
    partFilesInUse().remove(absolute(download->partPath()));
    if (m_download == download)
        m_download = nullptr;
}

// Streams already handed out share the download object, which carries the error; reads still
// queued are failed with the same message. m_download is cleared before that, so a retry starts a
// new download.
void CachingStreamSource::failDownload(const std::shared_ptr<StreamDownload>& download, const QString& message)
{
    download->error = message;
    download->announce();
    QFile::remove(download->partPath());
    partFilesInUse().remove(absolute(download->partPath()));
    if (m_download == download)
        m_download = nullptr;
    const auto waiting = std::exchange(m_pending, {});
    for (const auto& read : waiting)
        read->fail(failure(message));
}

void CachingStreamSource::publishProgress(const StreamDownload& download)
{
    // Whole percents only: 3,000,000 of 4,000,000 bytes give 75 and a progress of 0.75, and a
    // chunk that leaves the percent unchanged does nothing. An announced length of 0 gives 100 and
    // avoids a division by zero.
    int percent = 0;
    if (download.sourceLength)
        percent = *download.sourceLength == 0 ? 100 : int(download.received * 100 / *download.sourceLength);
    if (percent == m_percent)
        return;
    m_percent = percent;
    m_progress = percent / 100.0;
}

// Splits the queued reads. With 1,000,000 bytes received, a read from 200,000 is served from the
// partial file and one from 5,000,000 gets its own upstream request. A finished download, an
// origin without ranges or a read without a start leads to the partial file. m_download must be
// set whenever reads are queued.
void CachingStreamSource::serveWaitingReads()
{
    if (m_pending.empty())
        return;
    const StreamDownload& download = *m_download;
    std::vector<std::shared_ptr<PendingStreamRead>> ahead;
    const auto waiting = std::exchange(m_pending, {});
    for (const auto& read : waiting) {
        const bool beyondDownload = !download.finished && download.originSupportsRanges && read->start
            && *read->start >= download.received;
        if (beyondDownload)
            ahead.push_back(read);
        else
            serveFromDownload(read);
    }
    for (const auto& read : ahead)
        serveFromUpstreamRange(read);
}

void CachingStreamSource::serveFromDownload(const std::shared_ptr<PendingStreamRead>& read)
{
    const StreamDownload& download = *m_download;
    // An origin without ranges can only give the whole song from byte 0.
    const std::optional<qint64> start = download.originSupportsRanges ? read->start : std::nullopt;
    const std::optional<qint64> end = download.originSupportsRanges ? read->end : std::nullopt;
    // The announced length serves until the download has finished; then the received count is the
    // true one. With neither, the start cannot be checked, and the answer has a length only if the
    // read names an end.
    std::optional<qint64> length = download.sourceLength;
    if (download.finished)
        length = download.received;
    if (start && length && *start >= *length) {
        read->fail(std::make_exception_ptr(RangeNotSatisfiable(*length)));
        return;
    }
    const qint64 from = start.value_or(0);
    // With a length of 1000, start 200 and end 5000 are cut to 200 to 1000, so the content length
    // is 800.
    std::optional<qint64> to = end ? end : length;
    if (to && length)
        to = std::min(*to, *length);
    StreamSourceResponse response;
    response.rangeRequestsSupported = download.originSupportsRanges;
    response.sourceLength = start ? download.sourceLength : std::nullopt;
    response.contentLength = to ? std::optional<qint64>(std::max<qint64>(0, *to - from)) : std::nullopt;
    response.offset = start;
    response.contentType = download.contentType;
    response.stream = std::make_unique<FileRangeStream>(download.partPath(), from, to, m_download);
    // Reading such a stream to its end runs the cached hook, which an upstream range answer does
    // not.
    track(*response.stream, true);
    read->complete(std::move(response));
}

// Fetches a part the download has not reached, so a seek need not wait for the bytes before it.
// The read must have a start, which serveWaitingReads() has checked.
QCoro::Task<> CachingStreamSource::serveFromUpstreamRange(std::shared_ptr<PendingStreamRead> read)
{
    const auto self = shared_from_this();
    // Held here because m_download may be cleared while the request is on its way, and the answer
    // still takes its length and type from it.
    const std::shared_ptr<StreamDownload> download = m_download;
    const qint64 start = *read->start;
    if (download->sourceLength && start >= *download->sourceLength) {
        read->fail(std::make_exception_ptr(RangeNotSatisfiable(*download->sourceLength)));
        co_return;
    }
    std::optional<qint64> end = read->end ? read->end : download->sourceLength;
    if (end && download->sourceLength)
        end = std::min(*end, *download->sourceLength);
    // HTTP range ends are inclusive, hence the minus one: start 500 and end 1000 become
    // "bytes=500-999", and without an end "bytes=500-".
    const QByteArray range =
        "bytes=" + QByteArray::number(start) + '-' + (end ? QByteArray::number(*end - 1) : QByteArray());
    HttpRequest request = upstreamRequest();
    request.headers.set("range", range);
    std::unique_ptr<HttpStream> body;
    try {
        body = co_await m_http.nativeHttpClient()->stream(std::move(request));
    } catch (const HttpError& error) {
        read->fail(failure(upstreamFailureText(error)));
        co_return;
    }
    // A 200 would carry the song from byte 0 and put the wrong bytes at the asked offset, so only
    // 206 is accepted.
    if (body->head().statusCode != 206) {
        read->fail(failure(QStringLiteral("HTTP Status Error: %1").arg(body->head().statusCode)));
        co_return;
    }
    StreamSourceResponse response;
    response.rangeRequestsSupported = download->originSupportsRanges;
    response.sourceLength = download->sourceLength;
    response.contentLength = end ? std::optional<qint64>(*end - start) : std::nullopt;
    response.offset = start;
    response.contentType = download->contentType;
    response.stream = std::make_unique<UpstreamBodyStream>(std::move(body));
    track(*response.stream, false);
    read->complete(std::move(response));
}

// Counts an answer as open until its stream is destroyed, which isIdle() relies on. The
// connections have this source as context, so they end with it if a stream outlives the source.
void CachingStreamSource::track(ByteStream& stream, bool cachedOnEnd)
{
    ++m_openAnswers;
    connect(&stream, &QObject::destroyed, this, [this] { --m_openAnswers; });
    if (cachedOnEnd)
        connect(&stream, &ByteStream::ended, this, [this] { notifyCached(); });
}

void CachingStreamSource::notifyCached()
{
    if (m_onCached)
        m_onCached(*this);
}

} // namespace vantelo
