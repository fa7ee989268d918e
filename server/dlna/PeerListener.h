#pragma once

#include "server/net/ConnectionGuard.h"
#include "server/net/RequestHead.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QUrl>
#include <optional>

class QTcpSocket;

namespace vantelo {

// A small HTTP listener for one LAN peer (a renderer): it listens on the
// local address that reaches the peer and cuts every connection from anyone
// else at once. Each accepted connection's bytes gather in pending() for its
// owner (readRequestHead reads them); a head still unfinished after 16 KiB is
// answered 400. Connections are limited as ConnectionGuard says: a request
// is read once its owner calls stopReading.
class PeerListener : public QObject {
    Q_OBJECT
public:
    explicit PeerListener(QObject* parent = nullptr);
    ~PeerListener() override;

    // Starts listening for `peer` (any earlier listening is closed first);
    // false when no local address reaches it.
    bool listen(const QHostAddress& peer);
    // Stops listening and cuts every open connection.
    void close();
    bool isListening() const { return m_server.isListening(); }
    const QHostAddress& peer() const { return m_peer; }
    // "http://<local address>:<port><path>"; empty while not listening.
    QUrl urlFor(const QString& path) const;

    // What `socket` sent that its owner has not taken yet.
    QByteArray& pending(QTcpSocket* socket) { return m_buffers[socket]; }
    bool isOpen(QTcpSocket* socket) const { return m_buffers.contains(socket); }
    // The owner has its request: later bytes on `socket` are not reported.
    void stopReading(QTcpSocket* socket);
    // Connections open now.
    int connectionCount() const { return m_guard.openCount(); }

    // "HTTP/1.1 <status>" with no body, then the connection ends.
    static void answerEmpty(QTcpSocket* socket, const QByteArray& status);

signals:
    // New bytes from the peer are in pending(socket).
    void received(QTcpSocket* socket);
    // `socket` is gone (it is deleted later).
    void disconnected(QTcpSocket* socket);

private:
    void onConnection();
    void onReadable(QTcpSocket* socket);

    ConnectionGuard m_guard;
    QTcpServer m_server;
    QHostAddress m_peer;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

// Whether two addresses name the same host (IPv4 and its IPv6-mapped form alike).
bool sameHostAddress(const QHostAddress& a, const QHostAddress& b);
// The address of this computer's interface that reaches `peer`.
QHostAddress localAddressToward(const QHostAddress& peer);
// 128 random bits as 32 hex digits, for paths and keys nobody can guess.
QByteArray randomKey();

} // namespace vantelo
