#pragma once

#include <QList>
#include <QObject>

namespace vantelo {

// The connections a view model made to the source it follows, dropped
// together when it is pointed at another source (or destroyed).
class ConnectionSet {
public:
    ConnectionSet() = default;
    ConnectionSet(const ConnectionSet&) = delete;
    ConnectionSet& operator=(const ConnectionSet&) = delete;
    ~ConnectionSet() { clear(); }

    ConnectionSet& operator<<(const QMetaObject::Connection& connection)
    {
        m_connections << connection;
        return *this;
    }

    void clear()
    {
        for (const QMetaObject::Connection& connection : std::as_const(m_connections))
            QObject::disconnect(connection);
        m_connections.clear();
    }

private:
    QList<QMetaObject::Connection> m_connections;
};

} // namespace vantelo
