/*
 * Accepts connections from a single peer and collects what each one sends. onConnection() filters
 * the sockets and gives each admitted one a buffer in m_buffers; onReadable() fills that buffer
 * and tells the owner through received(). An entry in m_buffers is also what marks a connection as
 * open, and it goes when the socket disconnects.
 */
#include "server/dlna/PeerListener.h"

#include <QRandomGenerator>
#include <QTcpSocket>
#include <QUdpSocket>

namespace vantelo {

namespace {
// Bounds what a connection's socket holds unread (a peer may go on sending
// after its request): heads and bodies are taken as they come.
constexpr qint64 kReadBufferSize = 64 * 1024;
} // namespace

bool sameHostAddress(const QHostAddress& a, const QHostAddress& b)
{
    bool okA = false;
    bool okB = false;
    const quint32 v4a = a.toIPv4Address(&okA);
    const quint32 v4b = b.toIPv4Address(&okB);
    // With two IPv4 or IPv4-mapped addresses the 32-bit values are compared; otherwise isEqual()
    // decides.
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

PeerListener::PeerListener(QObject* parent) : QObject(parent)
{
    m_guard.acceptInTurns(m_server, [this] { onConnection(); });
}

PeerListener::~PeerListener()
{
    // Their signals would reach members already gone.
    for (QTcpSocket* socket : m_buffers.keys()) {
        socket->disconnect(this);
        delete socket;
    }
}

bool PeerListener::listen(const QHostAddress& peer)
{
    close();
    const QHostAddress local = localAddressToward(peer);
    // Port 0 lets the system choose a free port, which urlFor() then reports.
    if (local.isNull() || !m_server.listen(local, 0))
        return false;
    m_peer = peer;
    return true;
}

void PeerListener::close()
{
    m_server.close();
    m_peer.clear();
    // abort() emits disconnected at once, and that handler removes the socket from m_buffers.
    // keys() returns a copy, so the loop is not disturbed.
    for (QTcpSocket* socket : m_buffers.keys())
        socket->abort();
}

QUrl PeerListener::urlFor(const QString& path) const
{
    if (!m_server.isListening())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_server.serverAddress().toString());
    url.setPort(m_server.serverPort());
    url.setPath(path);
    return url;
}

void PeerListener::stopReading(QTcpSocket* socket)
{
    // Only readyRead is cut; the disconnected handler stays and still cleans up the socket.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    m_guard.headRead(socket);
}

void PeerListener::answerEmpty(QTcpSocket* socket, const QByteArray& status)
{
    socket->write("HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    // Closes only after the bytes written above have gone out, unlike abort(), which would discard
    // them.
    socket->disconnectFromHost();
}

void PeerListener::onConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        if (!sameHostAddress(socket->peerAddress(), m_peer)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (!m_guard.admit(socket))
            continue;
        socket->setReadBufferSize(kReadBufferSize);
        // Must come before the handlers, as isOpen() relies on this entry.
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The order matters: listeners to disconnected() already see isOpen() as false, while
            // the pointer stays valid for them until the later deletion.
            m_buffers.remove(socket);
            emit disconnected(socket);
            socket->deleteLater();
        });
    }
}

void PeerListener::onReadable(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    if (readRequestHead(buffer).state == RequestHeadRead::State::tooLarge) {
        stopReading(socket);
        answerEmpty(socket, "400 Bad Request");
        return;
    }
    // Emitted for each batch of bytes, so one request may be reported several times before it is
    // complete.
    emit received(socket);
}

} // namespace vantelo
