#include "server/net/ConnectionGuard.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <utility>

namespace vantelo {

ConnectionGuard::ConnectionGuard(QObject* parent) : ConnectionGuard(Limits{}, parent) {}

ConnectionGuard::ConnectionGuard(Limits limits, QObject* parent) : QObject(parent), m_limits(limits) {}

ConnectionGuard::~ConnectionGuard() = default;

void ConnectionGuard::acceptInTurns(QTcpServer& server, std::function<void()> takePending)
{
    // The server accepts while fewer than this many wait; taking them later,
    // not in the signal, is what lets it stop.
    constexpr int kBatch = 16;
    server.setMaxPendingConnections(kBatch);
    connect(&server, &QTcpServer::newConnection, this, [this, &server, takePending = std::move(takePending)] {
        if (std::exchange(m_takeQueued, true))
            return;
        QMetaObject::invokeMethod(
            this,
            [this, takePending, alive = QPointer<QTcpServer>(&server)] {
                m_takeQueued = false;
                // A listener closed meanwhile has nothing left to take.
                if (alive)
                    takePending();
            },
            Qt::QueuedConnection);
    });
}

bool ConnectionGuard::admit(QTcpSocket* socket)
{
    const Clock::Duration now = Clock::instance().monotonic();
    if (openCount() >= m_limits.maxConnections) {
        const auto idle = std::find_if(m_open.begin(), m_open.end(),
                                       [this, now](const Open& open) { return droppable(open, now); });
        if (idle == m_open.end()) {
            socket->abort();
            socket->deleteLater();
            return false;
        }
        drop(idle->socket);
    }
    Open& open = m_open.emplace_back(Open{socket, now});
    m_peak = std::max(m_peak, openCount());
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); });
    // Whether bytes came at all; a head read whole makes the connection busy,
    // which outweighs it.
    connect(socket, &QIODevice::readyRead, this, [this, socket] {
        for (Open& open : m_open) {
            if (open.socket == socket)
                open.heard = true;
        }
    });
    connect(socket, &QObject::destroyed, this, [this](QObject* gone) { forget(gone); });
    if (m_limits.headTime) {
        open.headTimeOut = std::make_unique<ScheduledCall>();
        open.headTimeOut->start(*m_limits.headTime, this, [this, socket] { drop(socket); });
    }
    return true;
}

void ConnectionGuard::headRead(QTcpSocket* socket)
{
    for (Open& open : m_open) {
        if (open.socket == socket) {
            open.busy = true;
            open.headTimeOut.reset();
        }
    }
}

bool ConnectionGuard::droppable(const Open& open, Clock::Duration now) const
{
    return !open.busy && (open.heard || now - open.admittedAt >= m_limits.silentTime);
}

void ConnectionGuard::forget(const QObject* socket)
{
    std::erase_if(m_open, [socket](const Open& open) { return open.socket == socket; });
    if (m_peak >= m_limits.maxConnections / 2 && openCount() <= m_limits.maxConnections / 8) {
        m_peak = openCount();
        if (m_limits.afterFlood)
            m_limits.afterFlood();
    }
}

void ConnectionGuard::drop(QTcpSocket* socket)
{
    // Forgotten first: the abort's signals reach the socket's owner, which
    // may admit or forget others meanwhile.
    forget(socket);
    socket->disconnect(this);
    socket->abort();
}

} // namespace vantelo
