#pragma once

#include "EventLoop.h"

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <memory>

namespace vantelo::test {

// One client connection on loopback that writes exactly the bytes it is
// given (half heads, bare line ends) and gathers whatever comes back.
class RawClient {
public:
    explicit RawClient(quint16 port, const QHostAddress& host = QHostAddress::LocalHost)
        : m_socket(std::make_unique<QTcpSocket>())
    {
        QObject::connect(m_socket.get(), &QTcpSocket::readyRead, [this] { m_received += m_socket->readAll(); });
        m_socket->connectToHost(host, port);
    }
    bool waitConnected() { return waitUntil([this] { return m_socket->state() == QAbstractSocket::ConnectedState; }); }
    // Waits until the connection is made, or refused or cut before that.
    bool waitSettled()
    {
        return waitUntil([this] {
            const auto state = m_socket->state();
            return state == QAbstractSocket::ConnectedState || state == QAbstractSocket::UnconnectedState;
        });
    }
    void send(const QByteArray& bytes) { m_socket->write(bytes); }
    bool isOpen() const { return m_socket->state() == QAbstractSocket::ConnectedState; }
    // Waits until the server has closed the connection.
    bool waitClosed() { return waitUntil([this] { return !isOpen(); }); }
    const QByteArray& received() const { return m_received; }

    // The status of the answer so far; 0 before a status line came.
    int status() const { return m_received.startsWith("HTTP/1.1 ") ? m_received.mid(9, 3).toInt() : 0; }
    // The first value of a header of the answer (name without case).
    QByteArray header(const QByteArray& name) const
    {
        const qsizetype end = m_received.indexOf("\r\n\r\n");
        for (const QByteArray& line : m_received.left(end).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
    QByteArray body() const
    {
        const qsizetype end = m_received.indexOf("\r\n\r\n");
        return end < 0 ? QByteArray() : m_received.mid(end + 4);
    }

private:
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_received;
};

// Sends `request` on a new connection and waits until the server closes it.
inline std::unique_ptr<RawClient> exchange(quint16 port, const QByteArray& request,
                                           const QHostAddress& host = QHostAddress::LocalHost)
{
    auto client = std::make_unique<RawClient>(port, host);
    if (client->waitConnected()) {
        client->send(request);
        client->waitClosed();
    }
    return client;
}

} // namespace vantelo::test
