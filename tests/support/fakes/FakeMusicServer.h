#pragma once

#include "FakeHttpServer.h"

#include <QHash>
#include <QObject>
#include <QUrl>
#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>

namespace vantelo::test {

// The common ground of the loopback fakes of each server kind: one
// FakeHttpServer, a route table whose routes run only after the kind's own
// authentication check accepts the request (as the real server checks it),
// and scripted interruptions that take precedence over everything: answer 401,
// redirect, fail or drop the connection for the next requests to a path.
//
// A kind's fake adds its routes in its constructor; tests and later client
// work add more with route(). Handlers see the request and the user the
// check accepted.
class FakeMusicServer : public QObject {
    Q_OBJECT
public:
    explicit FakeMusicServer(QObject* parent = nullptr);

    FakeHttpServer& http() { return m_http; }
    const FakeHttpServer& http() const { return m_http; }
    // "http://127.0.0.1:<port>/": the address a server record stores.
    QUrl baseUrl() const;
    QString url(const QString& pathAndQuery) const { return m_http.url(pathAndQuery); }

    struct Caller {
        QString username; // the user the check accepted; empty on public routes
    };
    using Handler = std::function<FakeReply(const RecordedRequest&, const Caller&)>;

    // A route behind the authentication check ("*" for any method).
    void route(const QByteArray& method, const QString& path, Handler handler);
    // A route behind the check for every path that starts with `prefix` and
    // that no exact route takes; the longest matching prefix wins.
    void prefixRoute(const QByteArray& method, const QString& prefix, Handler handler);
    // A route anyone may call (logins, discovery, ping).
    void publicRoute(const QByteArray& method, const QString& path, Handler handler);

    // The next `times` requests to `path` get `reply`, whatever they carry.
    void interceptNext(const QString& path, const FakeReply& reply, int times = 1);
    void answerNext(const QString& path, int status, int times = 1);
    void redirectNext(const QString& path, const QByteArray& location, int status = 302, int times = 1);
    // Closes the connection unanswered. Qt repeats a request once by itself when
    // that happens, so a request fails only after two drops.
    void dropNext(const QString& path, int times = 1);

    // Every request received, and those the check accepted or refused.
    const QList<RecordedRequest>& requests() const { return m_http.requests(); }
    QList<RecordedRequest> requestsTo(const QString& path) const { return m_http.requestsTo(path); }
    int acceptedCount() const { return m_accepted; }
    int refusedCount() const { return m_refused; }

    // Makes every session or token handed out so far invalid, as when it ran
    // out or the server restarted. Kinds without sessions ignore it.
    virtual void expireTokens() {}

    static FakeReply jsonReply(const nlohmann::ordered_json& value, int status = 200);

protected:
    // The kind's check: the user the credentials of the request belong to, or
    // the reply the real server gives to a request without valid credentials.
    struct Verdict {
        std::optional<QString> username;
        FakeReply refusal;
    };
    virtual Verdict authenticate(const RecordedRequest& request) = 0;
    static Verdict accept(const QString& username) { return {username, {}}; }
    static Verdict refuse(FakeReply reply) { return {std::nullopt, std::move(reply)}; }

private:
    struct Route {
        Handler handler;
        bool isPublic = false;
    };
    FakeReply dispatch(const RecordedRequest& request);

    FakeHttpServer m_http;
    QHash<QString, Route> m_routes; // "METHOD path"
    QList<std::tuple<QByteArray, QString, Handler>> m_prefixRoutes; // method, prefix, handler
    QHash<QString, std::deque<FakeReply>> m_interruptions;
    int m_accepted = 0;
    int m_refused = 0;
};

} // namespace vantelo::test
