#pragma once

#include "server/net/ConnectionGuard.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <deque>
#include <memory>

namespace vantelo {

class CachingStreamSource;
class ProxyConnection;
struct RequestHead;
using ProxyRequest = RequestHead;

// The loopback HTTP server through which the media engine reads songs that
// are cached while they stream. It listens on 127.0.0.1 with a port the
// system chooses; each registered source is reached at
// http://127.0.0.1:<port>/id/<source id>. Only GET is served (405 otherwise)
// and only registered addresses (404 otherwise). A failed listener is
// replaced, on a new port, by the next ensureRunning. Connections are
// limited as ConnectionGuard says, so no local process can use up the
// descriptors or the memory of the application by opening many.
class LocalStreamProxy : public QObject {
    Q_OBJECT
public:
    // An idle source's route is dropped once this many newer routes exist.
    static constexpr int kNewerRoutesBeforeDrop = 32;

    explicit LocalStreamProxy(QObject* parent = nullptr);
    ~LocalStreamProxy() override;

    // Nothing while running; after a failure the old listener is closed first.
    QCoro::Task<> ensureRunning();
    QCoro::Task<> start();
    QCoro::Task<> stop();
    // The player's answer to a playback error that looks like a refused
    // connection: logged, stopped and started again on a new port.
    QCoro::Task<> restartAfterPlaybackError();

    // Stores the source's route and returns its address. Call after ensureRunning.
    QString registerSource(std::shared_ptr<CachingStreamSource> source);
    QUrl proxyUrlFor(const CachingStreamSource& source) const;
    quint16 port() const;
    bool isRunning() const { return m_running; }
    bool hasFailed() const { return m_failed; }
    int routeCount() const { return int(m_routes.size()); }
    // Connections open now (requests being read or answered).
    int connectionCount() const { return m_guard.openCount(); }

    // The listener failed: the next ensureRunning replaces it.
    void onProxyError(const QString& error);

    // The route key of an address: its encoded path, "?" and its query.
    static QString routeKeyOf(const QUrl& address);

private:
    void acceptConnections();
    void dispatch(ProxyConnection& connection, ProxyRequest request);
    void dropIdleRoutes();

    ConnectionGuard m_guard;
    std::unique_ptr<QTcpServer> m_server;
    bool m_running = false;
    bool m_failed = false;
    quint16 m_lastPort = 0;
    QHash<QString, std::shared_ptr<CachingStreamSource>> m_routes;
    std::deque<QString> m_routeOrder; // oldest first
};

} // namespace vantelo
