/*
 * Scripts HTTP/1.1 replies for tests and records what clients asked. Bytes gather per socket until
 * a whole request is in; it is then stored, announced by requestReceived and matched to a handler.
 * The handler's FakeReply is written at once, after a delay, in timed pieces, or as a feed or
 * later reply allows. Hashes keyed by path count running bodies and bytes sent, while dynamic
 * properties on the socket say which body it is sending. Delayed work runs from callbacks, which
 * check a QPointer before touching the socket.
 */
#include "FakeHttpServer.h"

#include "core/time/Clock.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>

namespace vantelo::test {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

QByteArray statusHead(int status, const QList<std::pair<QByteArray, QByteArray>>& headers)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const auto& [name, value] : headers)
        head += name + ": " + value + "\r\n";
    // The extra line break is the blank line that ends the head, so callers must have added the
    // length or encoding header already.
    return head + "\r\n";
}

} // namespace

QUrlQuery RecordedRequest::params() const
{
    QUrlQuery all = query;
    if (header("content-type").startsWith("application/x-www-form-urlencoded")) {
        // QUrlQuery leaves a plus sign alone, while forms write a space that way. Replacing it
        // before percent-decoding keeps an encoded plus: x+y%2Bz becomes x y+z.
        const QUrlQuery form(QString::fromUtf8(body).replace(u'+', u' '));
        for (const auto& [key, value] : form.queryItems(QUrl::FullyDecoded))
            all.addQueryItem(key, value);
    }
    return all;
}

FakeReply FakeReply::text(const QByteArray& body, const QByteArray& contentType, int status)
{
    FakeReply reply;
    reply.status = status;
    reply.body = body;
    reply.headers.emplaceBack("Content-Type", contentType);
    return reply;
}

FakeReply FakeReply::json(const QByteArray& body, int status)
{
    return text(body, "application/json; charset=utf-8", status);
}

FakeReply FakeReply::xml(const QByteArray& body, int status)
{
    return text(body, "text/xml; charset=utf-8", status);
}

FakeReply FakeReply::bytes(const QByteArray& body, const QByteArray& contentType)
{
    FakeReply reply = text(body, contentType);
    reply.acceptRanges = true;
    return reply;
}

FakeReply FakeReply::redirect(const QByteArray& location, int status)
{
    FakeReply reply;
    reply.status = status;
    reply.headers.emplaceBack("Location", location);
    return reply;
}

FakeReply FakeReply::statusOnly(int status)
{
    FakeReply reply;
    reply.status = status;
    return reply;
}

// Appends without looking for the name, so adding a header twice sends it twice.
FakeReply& FakeReply::withHeader(const QByteArray& name, const QByteArray& value)
{
    headers.emplaceBack(name, value);
    return *this;
}

FakeHttpServer::FakeHttpServer(QObject* parent) : FakeHttpServer(QHostAddress(QHostAddress::LocalHost), parent) {}

FakeHttpServer::FakeHttpServer(const QHostAddress& address, QObject* parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeHttpServer::onConnection);
    m_server.listen(address, 0);
}

// m_server is declared before the hashes, so it and its child sockets are destroyed after them. A
// socket closing then would run lambdas that use destroyed hashes.
FakeHttpServer::~FakeHttpServer()
{
    // Sockets outlive our members during destruction; silence them first.
    for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>())
        socket->disconnect(this);
    m_server.close();
}

QUrl FakeHttpServer::baseUrl() const
{
    const QHostAddress address = m_server.serverAddress();
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        return QUrl(QStringLiteral("http://[%1]:%2").arg(address.toString()).arg(port()));
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

QString FakeHttpServer::url(const QString& pathAndQuery) const
{
    return baseUrl().toString() + (pathAndQuery.startsWith(u'/') ? QString() : QStringLiteral("/")) + pathAndQuery;
}

void FakeHttpServer::route(const QByteArray& method, const QString& path, FakeHandler handler)
{
    // The key is the method, a space and the decoded path, such as GET /a; registering the same
    // pair again replaces the earlier handler.
    m_routes.insert(QString::fromLatin1(method) + u' ' + path, std::move(handler));
}

void FakeHttpServer::route(const QByteArray& method, const QString& path, const FakeReply& reply)
{
    // Each request gets its own copy of the reply, but the copies share the feed and later
    // pointers, so requests to this route share one feed's progress.
    route(method, path, [reply](const RecordedRequest&) { return reply; });
}

void FakeHttpServer::setFallback(FakeHandler handler) { m_fallback = std::move(handler); }

QList<RecordedRequest> FakeHttpServer::requestsTo(const QString& path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest& request : m_requests) {
        if (request.path == path)
            matching << request;
    }
    return matching;
}

void FakeHttpServer::onConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++m_connections;
        // As servers in the field do: a reply's head and body go out in two
        // writes, and without this a small body waits for the client's
        // delayed acknowledgement of the head (about 40 ms on Linux).
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            // Deleted later from the event loop, because the socket is still emitting disconnected
            // and the handler from bodyStarted() reads its properties after this one.
            socket->deleteLater();
        });
    }
}

void FakeHttpServer::onReadable(QTcpSocket* socket)
{
    // Holds the bytes of requests not yet complete: one request may come in many reads, or several
    // in one.
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        RecordedRequest request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        const QUrl target(QString::fromUtf8(requestLine.value(1)));
        request.path = target.path(QUrl::FullyDecoded);
        request.query = QUrlQuery(target);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        // A missing or unreadable header converts to 0, which means no body. With the blank line
        // at 40 and a length of 5, the request needs 40 + 4 + 5 = 49 bytes.
        const qsizetype length = request.header("content-length").toLongLong();
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        // Removes just this request, so one sent right behind it is parsed by the next turn of the
        // loop.
        buffer.remove(0, headerEnd + 4 + length);
        m_requests << request;
        emit requestReceived(request);
        answer(socket, request);
    }
}

void FakeHttpServer::answer(QTcpSocket* socket, const RecordedRequest& request)
{
    // An exact method wins over *, and both win over the fallback. A missing route yields an empty
    // function, which tests false.
    FakeHandler handler = m_routes.value(QString::fromLatin1(request.method) + u' ' + request.path);
    if (!handler)
        handler = m_routes.value(QStringLiteral("* ") + request.path);
    if (!handler)
        handler = m_fallback;
    FakeReply reply = handler ? handler(request) : FakeReply::text("Not Found", "text/plain", 404);
    // Checked before delayMs, so the delay of a reply with later set is not used; send() looks at
    // neither field of the final answer.
    if (reply.later) {
        QPointer<QTcpSocket> guard(socket);
        // Kept by the connection until it answers (the handler may drop its copy).
        connect(reply.later.get(), &FakeLaterReply::ready, socket,
                [this, guard, request, later = reply.later](const FakeReply& answer) {
                    if (guard)
                        send(guard, request, answer);
                });
        return;
    }
    if (reply.delayMs > 0) {
        // The client may leave during the delay and its socket be deleted; the guard is null then
        // and the reply is dropped.
        QPointer<QTcpSocket> guard(socket);
        Clock::instance().schedule(std::chrono::milliseconds(reply.delayMs), this, [this, guard, request, reply] {
            if (guard)
                send(guard, request, reply);
        });
        return;
    }
    send(socket, request, std::move(reply));
}

// Only the first answer counts. The signal is not kept for latecomers, so call this after the
// handler has returned and the server has connected to ready.
void FakeLaterReply::answer(const FakeReply& reply)
{
    if (m_answered)
        return;
    // Set before the signal, so a listener that calls answer() again is ignored.
    m_answered = true;
    emit ready(reply);
}

void FakeHttpServer::send(QTcpSocket* socket, const RecordedRequest& request, FakeReply reply)
{
    if (reply.dropConnection) {
        socket->abort();
        return;
    }
    QByteArray body = reply.body;
    QList<std::pair<QByteArray, QByteArray>> headers = reply.headers;
    int status = reply.status;
    if (reply.acceptRanges) {
        headers.emplaceBack("Accept-Ranges", "bytes");
        // Only a single range matches. A list such as bytes=0-1,5-6 does not, and the whole body
        // goes out with the reply's own status.
        static const QRegularExpression rangePattern(QStringLiteral(R"(^bytes=(\d*)-(\d*)$)"));
        const auto match = rangePattern.match(QString::fromLatin1(request.header("range")));
        if (match.hasMatch()) {
            const qint64 total = body.size();
            // With 100 bytes, bytes=90- gives 90 to 99. For bytes=-10 the first number is missing,
            // so first is -1 and last is 10, which the suffix branch turns into the same 90 to 99.
            qint64 first = match.captured(1).isEmpty() ? -1 : match.captured(1).toLongLong();
            qint64 last = match.captured(2).isEmpty() ? total - 1 : match.captured(2).toLongLong();
            if (first < 0) { // suffix range: the last N bytes
                first = std::max<qint64>(0, total - last);
                last = total - 1;
            }
            last = std::min(last, total - 1);
            // A start at or past the end, or after the last byte asked for, cannot be served; a
            // range on an empty body always lands here.
            if (first >= total || first > last) {
                status = 416;
                headers.emplaceBack("Content-Range", "bytes */" + QByteArray::number(total));
                body.clear();
            } else {
                status = 206;
                headers.append({"Content-Range", "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last)
                                                     + '/' + QByteArray::number(total)});
                body = body.mid(first, last - first + 1);
            }
        }
    }
    if (reply.feed && request.method != "HEAD") {
        sendFed(socket, reply.feed, headers, status);
        return;
    }
    std::optional<qint64> cutAt;
    // A limit at or above the body size cuts nothing, and the body ends normally.
    if (reply.cutAfterBytes && request.method != "HEAD" && *reply.cutAfterBytes < body.size())
        cutAt = *reply.cutAfterBytes;
    if (request.method == "HEAD")
        headers.emplaceBack("Content-Length", QByteArray::number(body.size()));
    else if (reply.chunked)
        headers.emplaceBack("Transfer-Encoding", "chunked");
    else
        headers.emplaceBack("Content-Length", QByteArray::number(body.size()));

    socket->write(statusHead(status, headers));
    if (request.method == "HEAD")
        return;

    const int pieces = std::max(1, reply.pieceCount);
    // Rounds up so that no more than pieceCount parts come out: 10 bytes in 3 give 4, 4 and 2.
    // Small bodies may give fewer, as 5 bytes in 4 give 2, 2 and 1.
    const qsizetype pieceSize = (body.size() + pieces - 1) / pieces;
    QList<QByteArray> parts;
    for (qsizetype offset = 0; offset < body.size(); offset += std::max<qsizetype>(1, pieceSize))
        parts << body.mid(offset, pieceSize);
    if (cutAt) {
        // Keep the pieces up to the cut; the connection closes after the last.
        qint64 kept = 0;
        // With parts of 4, 4 and 2 and a cut at 6, the first goes whole and the second is
        // shortened to 2. A cut at 0 leaves only the head.
        QList<QByteArray> sent;
        for (const QByteArray& part : parts) {
            if (kept >= *cutAt)
                break;
            sent << part.left(*cutAt - kept);
            kept += sent.last().size();
        }
        parts = sent;
    }
    QPointer<QTcpSocket> guard(socket);
    bodyStarted(socket, request.path);
    const QString path = request.path;
    // Read right after bodyStarted() has counted it up, since the next reply changes m_bodies
    // while this one's timers run.
    const int bodyNumber = m_bodies;
    auto ended = [this, guard, path, cut = cutAt.has_value()] {
        if (!guard || !guard->property("vantelo.inFlight").toBool())
            return;
        // Cleared before the disconnect below, because the disconnected handler would otherwise
        // lower the count a second time.
        guard->setProperty("vantelo.inFlight", false);
        m_inFlight[path] -= 1;
        if (cut)
            guard->disconnectFromHost(); // after what was written goes out
    };
    const bool chunked = reply.chunked;
    auto encode = [chunked](const QByteArray& part) {
        // A chunk is its size in hexadecimal, then the data: 26 bytes start with 1a. Size 0 means
        // the end of the body, so parts must not be empty.
        return chunked ? QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n" : part;
    };
    const QByteArray trailer = chunked ? QByteArray("0\r\n\r\n") : QByteArray();
    // A cut chunked body gets no closing chunk, so the client can tell it is incomplete.
    const QByteArray end = cutAt ? QByteArray() : trailer;
    // Also takes empty bodies, for which parts.first() below would be invalid.
    if (reply.pieceIntervalMs <= 0 || parts.size() <= 1) {
        for (const QByteArray& part : parts) {
            socket->write(encode(part));
            bodyBytesSent(path, bodyNumber, part.size());
        }
        socket->write(end);
        ended();
        return;
    }
    // The first piece goes at once, the others on the injectable clock.
    socket->write(encode(parts.first()));
    bodyBytesSent(path, bodyNumber, parts.first().size());
    for (qsizetype i = 1; i < parts.size(); ++i) {
        QByteArray chunk = encode(parts[i]);
        const bool last = i + 1 == parts.size();
        if (last)
            chunk += end;
        // The timers are all set now and count from the first piece: with 50 ms, the third piece
        // goes at 100 ms.
        Clock::instance().schedule(std::chrono::milliseconds(i * reply.pieceIntervalMs), this,
                                   [this, guard, chunk, last, ended, path, bodyNumber, bytes = parts[i].size()] {
                                       if (!guard)
                                           return;
                                       guard->write(chunk);
                                       bodyBytesSent(path, bodyNumber, bytes);
                                       if (last)
                                           ended();
                                   });
    }
}

void FakeHttpServer::bodyStarted(QTcpSocket* socket, const QString& path)
{
    socket->setProperty("vantelo.inFlight", true);
    socket->setProperty("vantelo.inFlightPath", path);
    m_latestBody[path] = {++m_bodies, 0};
    const int now = ++m_inFlight[path];
    m_maxInFlight[path] = std::max(m_maxInFlight.value(path), now);
    // A kept-alive socket sends many bodies but needs one handler, which reads the path from the
    // property when the close happens.
    if (socket->property("vantelo.watched").toBool())
        return;
    // A connection that closes mid-body ends the body it was sending.
    socket->setProperty("vantelo.watched", true);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (socket->property("vantelo.inFlight").toBool()) {
            socket->setProperty("vantelo.inFlight", false);
            m_inFlight[socket->property("vantelo.inFlightPath").toString()] -= 1;
        }
    });
}

void FakeHttpServer::bodyBytesSent(const QString& path, int body, qint64 bytes)
{
    auto latest = m_latestBody.find(path);
    // A slower, older reply to the same path may still be sending; its number no longer matches,
    // so its bytes are left out.
    if (latest != m_latestBody.end() && latest->first == body)
        latest->second += bytes;
}

void FakeHttpServer::sendFed(QTcpSocket* socket, const std::shared_ptr<FakeBodyFeed>& feed,
                             QList<std::pair<QByteArray, QByteArray>> headers, int status)
{
    headers.emplaceBack("Content-Length", QByteArray::number(feed->announcedLength()));
    socket->write(statusHead(status, headers));
    QPointer<QTcpSocket> guard(socket);
    // Shared because the connection holds a copy of the lambda; the direct call below and later
    // signals must go on from the same position.
    auto sent = std::make_shared<qint64>(0);
    auto flush = [guard, feed = feed.get(), sent] {
        if (!guard)
            return;
        // released() is a total, not a step: with 3 sent and 8 released, bytes 3 to 7 go out.
        if (feed->released() > *sent) {
            guard->write(feed->body().mid(*sent, feed->released() - *sent));
            *sent = feed->released();
        }
        if (feed->isCut())
            guard->disconnectFromHost();
    };
    connect(feed.get(), &FakeBodyFeed::changed, socket, flush);
    // Handles what was released or cut before this request arrived, as no signal will come for
    // that.
    flush();
}

} // namespace vantelo::test
