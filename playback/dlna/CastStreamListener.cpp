/*
 * Serves songs and cached covers over HTTP to one renderer at a time. mediaFor resolves a song's
 * address and files it in m_keys under a fresh key; a later request is parsed in onReceived,
 * matched to that key and answered by serve, which reads a local file through serveFile or passes
 * on a remote stream through relay. Both wait in drained whenever the renderer reads slower than
 * the source delivers. open must succeed before mediaFor can be used, and both open and close
 * empty m_keys, which invalidates the addresses given out before.
 */
#include "playback/dlna/CastStreamListener.h"

#include "core/logging/Log.h"
#include "playback/player/MediaAddressSource.h"
#include "server/dlna/PeerListener.h"
#include "server/http/HttpClient.h"
#include "server/http/HttpError.h"
#include "server/http/ProxyRule.h"
#include "server/proxy/RangeHeader.h"

#include <QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTcpSocket>

namespace vantelo {

namespace {

// Files are read in pieces of kChunk, and writing waits once more than kMaxQueued is unsent. With
// exactly 512 KiB queued one more piece still goes in, so a file's backlog peaks near 576 KiB.
constexpr qint64 kChunk = 64 * 1024;
constexpr qint64 kMaxQueued = 512 * 1024;

// Each head announces the close of the connection, because serve disconnects after one answer; a
// renderer has to connect again for its next range.
QByteArray head(const QByteArray& status, const QList<std::pair<QByteArray, QByteArray>>& headers)
{
    QByteArray out = "HTTP/1.1 " + status + "\r\n";
    for (const auto& [name, value] : headers)
        out += name + ": " + value + "\r\n";
    return out + "Connection: close\r\n\r\n";
}

// Waits while the socket holds much unsent data; false once it is gone.
QCoro::Task<bool> drained(QPointer<QTcpSocket> socket)
{
    // The wait ends after a second even without a signal, so the loop looks at the socket's state
    // again. The QPointer is tested first each time, as the socket may have been deleted during
    // the wait.
    while (socket && socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() > kMaxQueued)
        co_await qCoro(socket.data(), &QTcpSocket::bytesWritten, std::chrono::milliseconds(1000));
    co_return socket && socket->state() == QAbstractSocket::ConnectedState;
}

// The type a renderer is told: never a wildcard, which some refuse outright.
// A file's own name and bytes tell first; the song's suffix covers cached
// files stored without one and streams not fetched yet.
QString castContentType(const QString& localFile, const QString& extension)
{
    const QMimeDatabase types;
    // Both audio and video types pass, since some music containers are registered as video;
    // anything else, such as a generic binary type, lets the next source of information decide.
    const auto playable = [](const QMimeType& type) {
        return type.isValid() && (type.name().startsWith(QLatin1String("audio/")) || type.name().startsWith(QLatin1String("video/")));
    };
    if (!localFile.isEmpty()) {
        const QMimeType own = types.mimeTypeForFile(localFile);
        if (playable(own))
            return own.name();
    }
    if (!extension.isEmpty()) {
        // With MatchExtension only the made-up name counts and no file has to exist: "flac" is
        // looked up as "song.flac".
        const QMimeType bySuffix = types.mimeTypeForFile(QStringLiteral("song.") + extension, QMimeDatabase::MatchExtension);
        if (playable(bySuffix))
            return bySuffix.name();
    }
    // Empty means unknown for a remote stream, whose own answer carries the type later. A local
    // file needs some value, because serveFile writes a Content-Type line in its answer.
    return localFile.isEmpty() ? QString() : QStringLiteral("application/octet-stream");
}

} // namespace

// The proxy callback keeps a reference to `network`, and m_addresses is a reference too, so both
// objects must outlive this listener and its HTTP client.
CastStreamListener::CastStreamListener(MediaAddressSource& addresses, SectionHolder<NetworkSettings>& network,
                                       QObject* parent)
    : QObject(parent), m_addresses(addresses),
      m_http(HttpClient::create({.proxyRule = [&network] { return currentProxyRule(network); }}))
{
    connect(&m_listener, &PeerListener::received, this, &CastStreamListener::onReceived);
}

CastStreamListener::~CastStreamListener() = default;

bool CastStreamListener::open(const QHostAddress& renderer)
{
    // Emptied before listening starts, so that keys made for an earlier renderer are void even
    // when the new listener cannot be opened.
    m_keys.clear();
    if (!m_listener.listen(renderer)) {
        logError(QStringLiteral("[dlna] no stream listener toward ") + renderer.toString());
        return false;
    }
    return true;
}

void CastStreamListener::close()
{
    m_keys.clear();
    m_listener.close();
}

QCoro::Task<CastMedia> CastStreamListener::mediaFor(QueueSong song)
{
    if (!m_listener.isListening())
        throw std::runtime_error("no renderer is selected");
    // Resolving the address can take a while, during which this object may be destroyed or the
    // renderer deselected. `self` has to be tested before m_listener is touched.
    QPointer<CastStreamListener> self(this);
    const QString address = co_await m_addresses.addressFor(song);
    if (!self || !m_listener.isListening())
        throw std::runtime_error("the renderer was left meanwhile");
    const QUrl source(address);
    const QString type = castContentType(source.isLocalFile() ? source.toLocalFile() : QString(), song.extension);
    // The whole song is stored with the address: relay needs it for the request's header fields,
    // and serve needs its row id to report a failure.
    CastMedia media{addressFor(Source{song, address, type.toLatin1()}), std::nullopt, type};
    // Only a cover already cached here goes out: never a server's address.
    if (song.coverImagePath && QFileInfo(*song.coverImagePath).isFile()) {
        const QString cover = *song.coverImagePath;
        // The path is stored as a file URL, so that serve recognises the cover as local and sends
        // it through serveFile like a cached song.
        media.cover = addressFor(Source{song, QUrl::fromLocalFile(cover).toString(),
                                        QMimeDatabase().mimeTypeForFile(cover).name().toLatin1()});
    }
    co_return media;
}

QString CastStreamListener::addressFor(Source source)
{
    // An entry stays after its first use, because a renderer may ask for the same address
    // repeatedly, for instance HEAD first and then several ranges. A song with a cached cover adds
    // two entries.
    const QString key = QString::fromLatin1(randomKey());
    m_keys.insert(key, std::move(source));
    return m_listener.urlFor(QStringLiteral("/id/") + key).toString();
}

// Can run several times for one request: while the head is incomplete it returns without consuming
// anything itself, and the next arrival has it parsed again from the pending bytes.
void CastStreamListener::onReceived(QTcpSocket* socket)
{
    const RequestHeadRead read = readRequestHead(m_listener.pending(socket));
    if (read.state != RequestHeadRead::State::complete)
        return;
    const RequestHead& head = read.head;
    // One request is answered per connection, so reading ends here and serve closes the socket
    // when it has finished.
    m_listener.stopReading(socket);
    if (head.method != "GET" && head.method != "HEAD")
        return PeerListener::answerEmpty(socket, "405 Method Not Allowed");
    const QByteArray& path = head.target;
    // "/id/abc" looks up "abc". An address from before the last open or close is no longer in the
    // table and gets the 404.
    const auto source = m_keys.constFind(QString::fromLatin1(path.startsWith("/id/") ? path.mid(4) : QByteArray()));
    if (source == m_keys.cend())
        return PeerListener::answerEmpty(socket, "404 Not Found");
    // Only a range read here goes on, written anew: a renderer's own text
    // never reaches the server, and one this listener cannot read is ignored
    // (the whole song), as HTTP allows.
    const std::optional<RangeRequest> range = parseRangeHeader(head.headers.values("range"));
    // The source is passed by value, so a running answer keeps its own copy when m_keys is emptied
    // or rehashed.
    serve(QPointer<QTcpSocket>(socket), head.method, *source, range ? rangeHeaderValue(*range) : QByteArray());
}

QCoro::Task<> CastStreamListener::serve(QPointer<QTcpSocket> socket, QByteArray method, Source source, QByteArray range)
{
    // No caller awaits this coroutine, so failures are handled here. `self` guards the report at
    // the end, and `headSent` lives in this frame, which outlasts the awaited serveFile or relay
    // that sets it.
    QPointer<CastStreamListener> self(this);
    const bool headOnly = method == "HEAD";
    bool headSent = false;
    try {
        const QUrl url(source.address);
        if (url.isLocalFile())
            co_await serveFile(socket, headOnly, source, range, headSent);
        else
            co_await relay(socket, headOnly, source, range, headSent);
    } catch (const std::exception& error) {
        logError(QStringLiteral("[dlna] stream failed: ") + QString::fromUtf8(error.what()));
        const auto* refused = dynamic_cast<const HttpError*>(&error);
        // The server's own refusal goes on as it came; anything else is ours to name.
        QByteArray status = "502 Bad Gateway";
        // A server's 403 is thus passed on with its reason phrase, while a connection that could
        // not be made, having no response, becomes 502.
        if (refused && refused->response() && refused->response()->statusCode >= 400)
            status = QByteArray::number(refused->response()->statusCode) + ' ' + refused->response()->reasonPhrase;
        if (socket && socket->state() == QAbstractSocket::ConnectedState && !headSent)
            PeerListener::answerEmpty(socket, status);
        // The upstream may answer after this listener is gone.
        if (self)
            reportStreamFailed(source.song.rowId.text());
    }
    if (socket)
        socket->disconnectFromHost();
}

QCoro::Task<> CastStreamListener::serveFile(QPointer<QTcpSocket> socket, bool headOnly, Source source, QByteArray range,
                                            bool& headSent)
{
    QFile file(QUrl(source.address).toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) {
        PeerListener::answerEmpty(socket, "404 Not Found");
        co_return;
    }
    const qint64 size = file.size();
    // Both ends are inclusive, hence the + 1 in the length: a file of 1000 bytes without a range
    // gives 0 to 999 and Content-Length 1000.
    qint64 first = 0;
    qint64 last = size - 1;
    QByteArray status = "200 OK";
    QList<std::pair<QByteArray, QByteArray>> headers{{"Accept-Ranges", "bytes"}, {"Content-Type", source.contentType}};
    if (!range.isEmpty()) {
        // The text was written by onReceived from an already parsed range; it is parsed again
        // because relay needs it as a header and this method needs numbers.
        const std::optional<RangeRequest> wanted = parseRangeHeader({range});
        if (!wanted || wanted->start >= size) {
            socket->write(head("416 Range Not Satisfiable",
                               {{"Content-Range", "bytes */" + QByteArray::number(size)}, {"Content-Length", "0"}}));
            co_return;
        }
        first = wanted->start;
        // An open or too distant end is cut to the last byte: for 1000 bytes, "500-" gives 500 to
        // 999 with length 500, and "990-2000" gives 990 to 999 with length 10.
        last = std::min(wanted->end.value_or(size - 1), size - 1);
        status = "206 Partial Content";
        headers.append({"Content-Range", "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/'
                                             + QByteArray::number(size)});
    }
    headers.append({"Content-Length", QByteArray::number(last - first + 1)});
    socket->write(head(status, headers));
    headSent = true;
    // HEAD gets the same status and length as GET would, but no body.
    if (headOnly)
        co_return;
    file.seek(first);
    for (qint64 left = last - first + 1; left > 0;) {
        const bool open = co_await drained(socket);
        if (!open)
            co_return;
        // A file that has become shorter, or a read error, yields an empty chunk. The answer then
        // ends below its announced length, which lets the renderer notice the gap.
        const QByteArray chunk = file.read(std::min(kChunk, left));
        if (chunk.isEmpty())
            co_return;
        socket->write(chunk);
        left -= chunk.size();
    }
}

QCoro::Task<> CastStreamListener::relay(QPointer<QTcpSocket> socket, bool headOnly, Source source, QByteArray range,
                                        bool& headSent)
{
    HttpRequest request = HttpRequest::make(headOnly ? "HEAD" : "GET", QUrl(source.address));
    for (const QByteArray& field : m_addresses.headerFieldsFor(source.song, source.address)) {
        // Only the first colon separates name and value, so a value such as "a:b" survives whole.
        // A line with no colon, or with nothing before it, is skipped.
        const qsizetype colon = field.indexOf(':');
        if (colon > 0)
            request.headers.set(field.left(colon).trimmed(), field.mid(colon + 1).trimmed());
    }
    // Passing the range upstream lets the server do the cutting; its 206 status and Content-Range
    // then come back through the head written below.
    if (!range.isEmpty())
        request.headers.set("range", range);
    std::unique_ptr<HttpStream> stream = co_await m_http->stream(request);
    if (!socket)
        co_return;
    const HttpResponse& upstream = stream->head();
    QList<std::pair<QByteArray, QByteArray>> headers;
    // Only these four fields are passed on, so cookies and other headers of the server stay here.
    // Missing ones are left out rather than sent empty.
    for (const char* name : {"content-type", "content-length", "content-range", "accept-ranges"}) {
        const QByteArray value = upstream.headers.valueOr(name);
        if (!value.isEmpty())
            headers.append({QByteArray(name), value});
    }
    socket->write(head(QByteArray::number(upstream.statusCode) + ' ' + upstream.reasonPhrase, headers));
    headSent = true;
    if (headOnly)
        co_return;
    for (;;) {
        // The next piece is fetched only when the renderer has taken enough of the earlier ones,
        // so a slow renderer slows the download instead of filling memory.
        const bool open = co_await drained(socket);
        if (!open) {
            // With the renderer gone nobody needs the rest, so the download is ended instead of
            // running on.
            stream->cancel();
            co_return;
        }
        const QByteArray piece = co_await stream->read();
        // An empty piece marks the end of the stream. The socket is tested again because it may
        // have gone during the read.
        if (piece.isEmpty() || !socket)
            co_return;
        socket->write(piece);
    }
}

} // namespace vantelo
