#include "server/net/ConnectionGuard.h"

#include <QTcpSocket>
#include <algorithm>

namespace vantelo {

ConnectionGuard::ConnectionGuard(QObject* parent) : ConnectionGuard(Limits{}, parent) {}

ConnectionGuard::ConnectionGuard(Limits limits, QObject* parent) : QObject(parent), m_limits(limits) {}

ConnectionGuard::~ConnectionGuard() = default;

bool ConnectionGuard::admit(QTcpSocket* socket)
{
    if (openCount() >= m_limits.maxConnections) {
        const auto idle = std::find_if(m_open.begin(), m_open.end(), [](const Open& open) { return !open.busy; });
        if (idle == m_open.end()) {
            socket->abort();
            socket->deleteLater();
            return false;
        }
        drop(idle->socket);
    }
    Open& open = m_open.emplace_back(Open{socket, false, nullptr});
    m_peak = std::max(m_peak, openCount());
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); });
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
