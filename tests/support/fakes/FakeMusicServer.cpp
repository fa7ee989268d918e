/*
 * The constructor installs dispatch as the HTTP server's fallback, and the registration methods
 * fill the tables it reads. A request passes through scripted replies, exact routes and prefix
 * routes in that order, and gets 404 if none takes it. A chosen route that isn't public must then
 * pass the subclass's authenticate before its handler runs.
 */
#include "fakes/FakeMusicServer.h"

namespace vantelo::test {

FakeMusicServer::FakeMusicServer(QObject* parent) : QObject(parent)
{
    m_http.setFallback([this](const RecordedRequest& request) { return dispatch(request); });
}

FakeReply FakeMusicServer::jsonReply(const nlohmann::ordered_json& value, int status)
{
    return FakeReply::json(QByteArray::fromStdString(value.dump()), status);
}

QUrl FakeMusicServer::baseUrl() const { return QUrl(m_http.baseUrl().toString() + u'/'); }

void FakeMusicServer::route(const QByteArray& method, const QString& path, Handler handler)
{
    // Method and path form one key, such as "GET /ping", so registering the same pair again
    // replaces the earlier route, public or not.
    m_routes.insert(QString::fromLatin1(method) + u' ' + path, Route{std::move(handler), false});
}

void FakeMusicServer::prefixRoute(const QByteArray& method, const QString& prefix, Handler handler)
{
    m_prefixRoutes.append({method, prefix, std::move(handler)});
}

void FakeMusicServer::publicRoute(const QByteArray& method, const QString& path, Handler handler)
{
    m_routes.insert(QString::fromLatin1(method) + u' ' + path, Route{std::move(handler), true});
}

void FakeMusicServer::interceptNext(const QString& path, const FakeReply& reply, int times)
{
    // Replies join the end of the path's queue: answerNext(p, 500, 2) followed by dropNext(p)
    // gives two 500s, then a drop.
    auto& queue = m_interruptions[path];
    for (int i = 0; i < times; ++i)
        queue.push_back(reply);
}

void FakeMusicServer::answerNext(const QString& path, int status, int times)
{
    interceptNext(path, FakeReply::text("scripted failure", "text/plain", status), times);
}

void FakeMusicServer::redirectNext(const QString& path, const QByteArray& location, int status, int times)
{
    interceptNext(path, FakeReply::redirect(location, status), times);
}

void FakeMusicServer::dropNext(const QString& path, int times)
{
    FakeReply reply;
    reply.dropConnection = true;
    interceptNext(path, reply, times);
}

FakeReply FakeMusicServer::dispatch(const RecordedRequest& request)
{
    auto pending = m_interruptions.find(request.path);
    // Used-up queues stay in the table, so emptiness must be checked before front(). Scripted
    // replies match any method and touch neither counter.
    if (pending != m_interruptions.end() && !pending->empty()) {
        FakeReply reply = pending->front();
        pending->pop_front();
        return reply;
    }
    auto found = m_routes.find(QString::fromLatin1(request.method) + u' ' + request.path);
    if (found == m_routes.end())
        found = m_routes.find(QStringLiteral("* ") + request.path);
    Route prefixed;
    if (found == m_routes.end()) {
        // Starting at -1 lets even an empty prefix match. Of two equally long prefixes, the one
        // registered first wins.
        qsizetype longest = -1;
        for (const auto& [method, prefix, handler] : m_prefixRoutes) {
            if ((method == "*" || method == request.method) && request.path.startsWith(prefix)
                && prefix.size() > longest) {
                longest = prefix.size();
                prefixed.handler = handler;
            }
        }
        if (!prefixed.handler)
            return FakeReply::text("Not Found", "text/plain", 404);
    }
    // A prefix match keeps isPublic at its default of false, so it is always authenticated.
    const Route& chosen = found != m_routes.end() ? *found : prefixed;
    if (chosen.isPublic)
        return chosen.handler(request, Caller{});
    Verdict verdict = authenticate(request);
    if (!verdict.username) {
        ++m_refused;
        return verdict.refusal;
    }
    // Counted before the handler runs, so a handler's own error reply still counts as accepted.
    ++m_accepted;
    return chosen.handler(request, Caller{*verdict.username});
}

} // namespace vantelo::test
