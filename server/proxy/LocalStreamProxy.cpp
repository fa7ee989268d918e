/*
 * Serves registered songs over HTTP on a loopback port. registerSource() files a source under a
 * route key and returns its address; acceptConnections() wraps each admitted socket in a
 * ProxyConnection, whose requests dispatch() matches to a route and passes to serveProxiedSong().
 * The listener can be stopped and replaced without touching the routes, while m_running and
 * m_failed tell ensureRunning() whether a new one is needed. A source must be registered once the
 * listener is up, because its address contains the current port.
 */
#include "server/proxy/LocalStreamProxy.h"

#include "core/logging/Log.h"
#include "server/proxy/CachingStreamSource.h"
#include "server/proxy/ProxyConnection.h"
#include "server/proxy/RangeHeader.h"

#include <QPointer>
#include <QTcpSocket>
#include <algorithm>

namespace vantelo {

namespace {

// Answers one GET from its source. After the first await only the arguments
// are used: the proxy may be gone, the connection too (checked).
QCoro::Task<> serveProxiedSong(std::shared_ptr<CachingStreamSource> source, QPointer<ProxyConnection> connection,
                               std::optional<RangeRequest> range)
{
    // Worked out before the await: GCC 12 mishandles conditional temporaries
    // inside a co_await expression.
    std::optional<qint64> start;
    std::optional<qint64> end;
    // Without a range both bounds stay empty, which asks for the whole song.
    if (range) {
        start = range->start;
        end = range->endExclusive();
    }
    StreamSourceResponse response;
    try {
        response = co_await source->request(start, end);
    } catch (const RangeNotSatisfiable& error) {
        // The QPointer is null if the connection was destroyed while the request was awaited.
        if (connection) {
            HttpHeaders headers;
            headers.set("content-range", "bytes */" + QByteArray::number(error.length()));
            connection->sendStatus(416, headers);
        }
        co_return;
    } catch (const std::exception& error) {
        logError(QStringLiteral("代理请求失败: ") + QString::fromUtf8(error.what()));
        if (connection)
            connection->sendStatus(500);
        co_return;
    }
    if (!connection)
        co_return;
    HttpHeaders headers;
    headers.set("content-type", response.contentType);
    if (response.rangeRequestsSupported)
        headers.set("accept-ranges", "bytes");
    // A 206 needs both a range in the request and an offset in the answer; otherwise the reply is
    // a plain 200.
    if (range && response.offset) {
        if (!response.contentLength) {
            // Without a length no content-range can be written.
            logError(QStringLiteral("代理请求失败: the range of an answer without length"));
            connection->sendStatus(500);
            co_return;
        }
        const qint64 start = *response.offset;
        // The last position in content-range is inclusive: offset 100 with length 50 gives "bytes
        // 100-149/", then the full length or "*".
        const qint64 end = start + *response.contentLength - 1;
        headers.set("content-range", "bytes " + QByteArray::number(start) + '-' + QByteArray::number(end) + '/'
                                         + (response.sourceLength ? QByteArray::number(*response.sourceLength)
                                                                  : QByteArray("*")));
        connection->sendHead(206, headers, response.contentLength);
    } else {
        connection->sendHead(200, headers, response.contentLength);
    }
    connection->sendBody(std::move(response.stream));
}

} // namespace

LocalStreamProxy::LocalStreamProxy(QObject* parent) : QObject(parent) {}

LocalStreamProxy::~LocalStreamProxy() = default;

QCoro::Task<> LocalStreamProxy::ensureRunning()
{
    if (m_running)
        co_return;
    if (m_failed)
        co_await stop();
    co_await start();
}

QCoro::Task<> LocalStreamProxy::start()
{
    // Set before listening; onProxyError() takes it back if the listener cannot be opened.
    m_running = true;
    m_failed = false;
    auto server = std::make_unique<QTcpServer>();
    if (!server->listen(QHostAddress::LocalHost, 0)) {
        onProxyError(server->errorString());
        co_return;
    }
    // Addresses of the previous listener must not reach this one.
    if (server->serverPort() == m_lastPort) {
        // Opened while the first server still holds the old port, so the system has to pick a
        // different one. If this fails, the first server is kept with the repeated port.
        auto other = std::make_unique<QTcpServer>();
        if (other->listen(QHostAddress::LocalHost, 0))
            server = std::move(other);
    }
    m_server = std::move(server);
    // Kept separately because a closed server reports port 0, and the next start() has to compare
    // against the old port.
    m_lastPort = m_server->serverPort();
    logInfo(QStringLiteral("代理服务已启动，端口号: %1").arg(m_lastPort));
    m_guard.acceptInTurns(*m_server, [this] { acceptConnections(); });
    connect(m_server.get(), &QTcpServer::acceptError, this,
            [this](QAbstractSocket::SocketError) { onProxyError(m_server->errorString()); });
}

QCoro::Task<> LocalStreamProxy::stop()
{
    m_running = false;
    m_failed = false;
    // Only the listener closes; the routes stay registered for the next start().
    if (m_server)
        m_server->close();
    co_return;
}

QCoro::Task<> LocalStreamProxy::restartAfterPlaybackError()
{
    logError(QStringLiteral("代理服务异常，重启代理服务"));
    co_await stop();
    co_await start();
}

void LocalStreamProxy::onProxyError(const QString& error)
{
    m_running = false;
    m_failed = true;
    logError(QStringLiteral("代理服务异常: ") + error);
}

quint16 LocalStreamProxy::port() const { return m_server ? m_server->serverPort() : 0; }

QUrl LocalStreamProxy::proxyUrlFor(const CachingStreamSource& source) const
{
    QUrl address;
    address.setScheme(QStringLiteral("http"));
    address.setHost(QStringLiteral("127.0.0.1"));
    address.setPort(port());
    address.setPath(QStringLiteral("/id/") + source.id());
    return address;
}

QString LocalStreamProxy::routeKeyOf(const QUrl& address)
{
    // Host and port are left out, so a full address and the bare target of a request give the same
    // key, and routes outlast a change of port. The "?" is there even without a query: "/id/abc"
    // becomes "/id/abc?".
    return address.path(QUrl::FullyEncoded) + u'?' + address.query(QUrl::FullyEncoded);
}

QString LocalStreamProxy::registerSource(std::shared_ptr<CachingStreamSource> source)
{
    const QUrl address = proxyUrlFor(*source);
    const QString key = routeKeyOf(address);
    // A source registered again moves to the newest end, so m_routeOrder holds each key once.
    if (m_routes.contains(key))
        m_routeOrder.erase(std::find(m_routeOrder.begin(), m_routeOrder.end(), key));
    m_routes.insert(key, std::move(source));
    m_routeOrder.push_back(key);
    dropIdleRoutes();
    return address.toString();
}

void LocalStreamProxy::dropIdleRoutes()
{
    // Sources live as long as their route; without this, every song ever
    // queued would stay in memory for the whole run.
    const qsizetype droppable = qsizetype(m_routeOrder.size()) - kNewerRoutesBeforeDrop;
    // Counts routes looked at, not routes dropped. With 35 routes droppable is 3, so the three
    // oldest are checked and a busy one among them stays until a later registration finds it idle.
    // With 32 or fewer the loop does not run, so the route just added is never dropped here.
    qsizetype index = 0;
    for (auto it = m_routeOrder.begin(); it != m_routeOrder.end() && index < droppable; ++index) {
        const auto route = m_routes.constFind(*it);
        if (route != m_routes.constEnd() && (*route)->isIdle()) {
            m_routes.erase(route);
            it = m_routeOrder.erase(it);
        } else {
            ++it;
        }
    }
}

void LocalStreamProxy::acceptConnections()
{
    // One call can find several connections waiting, so the queue is emptied, skipping sockets the
    // guard turns away.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        if (!m_guard.admit(socket))
            continue;
        new ProxyConnection(
            socket, [this](ProxyConnection& connection, ProxyRequest request) { dispatch(connection, std::move(request)); },
            &m_guard, this);
    }
}

void LocalStreamProxy::dispatch(ProxyConnection& connection, ProxyRequest request)
{
    if (request.method != "GET") {
        connection.sendStatus(405, {{"allow", "GET"}});
        return;
    }
    const auto route = m_routes.constFind(routeKeyOf(QUrl::fromEncoded(request.target)));
    if (route == m_routes.constEnd()) {
        connection.sendStatus(404);
        return;
    }
    // Not awaited: the coroutine runs on by itself. It holds its own shared pointer to the source,
    // so dropping the route meanwhile does not destroy a source that is still answering.
    serveProxiedSong(*route, &connection, parseRangeHeader(request.headers.values("range")));
}

} // namespace vantelo
