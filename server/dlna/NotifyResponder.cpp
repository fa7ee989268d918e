#include "server/dlna/NotifyResponder.h"

#include "server/dlna/UpnpReplies.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QUdpSocket>

namespace vantelo {

namespace {
constexpr qsizetype kMaxHeadBytes = 16 * 1024;
} // namespace

bool sameHostAddress(const QHostAddress& a, const QHostAddress& b)
{
    bool okA = false;
    bool okB = false;
    const quint32 v4a = a.toIPv4Address(&okA);
    const quint32 v4b = b.toIPv4Address(&okB);
    return okA && okB ? v4a == v4b : a.isEqual(b);
}

QHostAddress localAddressToward(const QHostAddress& peer)
{
    // A connected datagram socket sends nothing; the system just picks the route.
    QUdpSocket probe;
    probe.connectToHost(peer, 9);
    if (probe.state() != QAbstractSocket::ConnectedState && !probe.waitForConnected(100))
        return {};
    return probe.localAddress();
}

QByteArray randomKey()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
}

NotifyResponder::NotifyResponder(QHostAddress renderer, QObject* parent)
    : QObject(parent), m_renderer(std::move(renderer)), m_path('/' + randomKey())
{
    connect(&m_server, &QTcpServer::newConnection, this, &NotifyResponder::onConnection);
}

NotifyResponder::~NotifyResponder()
{
    // Their signals would reach members already gone.
    for (QTcpSocket* socket : m_buffers.keys()) {
        socket->disconnect(this);
        delete socket;
    }
}

bool NotifyResponder::listen()
{
    if (m_server.isListening())
        return true;
    const QHostAddress local = localAddressToward(m_renderer);
    return !local.isNull() && m_server.listen(local, 0);
}

QUrl NotifyResponder::callbackUrl() const
{
    if (!m_server.isListening())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_server.serverAddress().toString());
    url.setPort(m_server.serverPort());
    url.setPath(QString::fromLatin1(m_path));
    return url;
}

void NotifyResponder::expectSid()
{
    m_awaitingSid = true;
}

void NotifyResponder::setSid(const QString& sid)
{
    if (sid != m_sid)
        m_lastSequence.reset();
    m_sid = sid;
    m_awaitingSid = false;
    const auto held = std::exchange(m_held, {});
    for (const auto& [socket, request] : held) {
        if (m_buffers.contains(socket))
            answer(socket, request);
    }
}

void NotifyResponder::onConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        if (!sameHostAddress(socket->peerAddress(), m_renderer)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            m_held.removeIf([socket](const auto& entry) { return entry.first == socket; });
            socket->deleteLater();
        });
    }
}

void NotifyResponder::onReadable(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (buffer.size() > kMaxHeadBytes)
            reply(socket, 400, "Bad Request");
        return;
    }
    Request request;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    request.method = start.value(0);
    request.path = start.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    bool lengthOk = true;
    const qint64 length = request.headers.value("content-length", "0").toLongLong(&lengthOk);
    if (!lengthOk || length < 0 || length > kMaxUpnpXmlBytes) {
        reply(socket, 413, "Payload Too Large");
        return;
    }
    if (buffer.size() - headEnd - 4 < length)
        return;
    request.body = buffer.mid(headEnd + 4, length);
    buffer.remove(0, headEnd + 4 + length);
    if (m_awaitingSid && request.method == "NOTIFY" && request.path == m_path) {
        m_held.append({socket, request});
        return;
    }
    answer(socket, request);
}

void NotifyResponder::answer(QTcpSocket* socket, const Request& request)
{
    if (request.method != "NOTIFY" || request.path != m_path)
        return reply(socket, 404, "Not Found");
    if (request.headers.value("nt") != "upnp:event" || request.headers.value("nts") != "upnp:propchange")
        return reply(socket, 400, "Bad Request");
    const QString sid = QString::fromUtf8(request.headers.value("sid"));
    if (m_sid.isEmpty() || sid != m_sid)
        return reply(socket, 412, "Precondition Failed");
    reply(socket, 200, "OK");
    // Each NOTIFY comes on its own connection, so they can overtake each
    // other: one older than the last taken is stale.
    bool numbered = false;
    const qint64 sequence = request.headers.value("seq").toLongLong(&numbered);
    if (numbered && m_lastSequence && sequence <= *m_lastSequence)
        return;
    if (numbered)
        m_lastSequence = sequence;
    emit notified(request.body);
}

void NotifyResponder::reply(QTcpSocket* socket, int status, const QByteArray& reason)
{
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
                  + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    socket->disconnectFromHost();
}

} // namespace vantelo
