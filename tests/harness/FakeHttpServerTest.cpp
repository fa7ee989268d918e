/*
 * Checks the scripted HTTP server that other tests talk to, using real requests from a
 * QNetworkAccessManager. A test registers replies by method and path, sends requests through
 * fetch(), and then compares the result or the requests the server recorded. Covered are fixed and
 * computed replies, unknown paths, byte ranges and bodies sent in pieces.
 */
#include "EventLoop.h"
#include "FakeHttpServer.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;

namespace {
struct Result {
    int status = 0;
    QByteArray body;
    QByteArray contentRange;
};

Result fetch(QNetworkAccessManager& manager, QNetworkRequest request, const QByteArray& method = "GET",
             const QByteArray& body = {})
{
    // The lambda is kept in a local because the coroutine reads its captures through it; a
    // temporary would be gone while the request is still under way.
    auto task = [&]() -> QCoro::Task<Result> {
        QNetworkReply* reply = co_await manager.sendCustomRequest(request, method, body);
        // Status, body and header are copied out first, since the reply is only scheduled for
        // deletion afterwards and the Result must not depend on it.
        Result result{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                      reply->rawHeader("Content-Range")};
        reply->deleteLater();
        co_return result;
    };
    return awaitTask(task());
}
} // namespace

TEST(FakeHttpServer, ScriptedRoutesAndCapture)
{
    FakeHttpServer server;
    ASSERT_NE(server.port(), 0);
    server.route("GET", QStringLiteral("/rest/ping.view"), FakeReply::json(R"({"ok":true})"));
    // This reply is computed from the request. params() gives the decoded form fields, so al%20ice
    // comes back with a space.
    server.route("POST", QStringLiteral("/login"), [](const RecordedRequest& request) {
        return FakeReply::text(request.params().queryItemValue(QStringLiteral("user")).toUtf8(), "text/plain", 201);
    });
    QNetworkAccessManager manager;

    // The route was registered without a query; the query plays no part in the match and is
    // recorded with the request.
    QNetworkRequest ping(QUrl(server.url(QStringLiteral("/rest/ping.view?u=a&v=1"))));
    ping.setRawHeader("X-Test", "yes");
    const Result first = fetch(manager, ping);
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body, R"({"ok":true})");

    QNetworkRequest login(QUrl(server.url(QStringLiteral("/login"))));
    login.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    EXPECT_EQ(fetch(manager, login, "POST", "user=al%20ice").body, "al ice");
    EXPECT_EQ(fetch(manager, QNetworkRequest(QUrl(server.url(QStringLiteral("/missing"))))).status, 404);

    // The request that got 404 is recorded as well, which makes three.
    ASSERT_EQ(server.requests().size(), 3);
    const RecordedRequest& recorded = server.requests().first();
    EXPECT_EQ(recorded.method, "GET");
    EXPECT_EQ(recorded.query.queryItemValue(QStringLiteral("u")), QStringLiteral("a"));
    // Sent as X-Test and found as x-test: header names are looked up without regard to case.
    EXPECT_EQ(recorded.header("x-test"), "yes");
    EXPECT_EQ(server.requestsTo(QStringLiteral("/login")).size(), 1);
}

TEST(FakeHttpServer, RangesChunkedAndSlowBodies)
{
    FakeHttpServer server;
    const QByteArray audio = QByteArray(1000, 'a') + QByteArray(1000, 'b');
    server.route("GET", QStringLiteral("/stream"), FakeReply::bytes(audio, "audio/mpeg"));
    FakeReply slow = FakeReply::text(QByteArray(300, 'x'));
    // The 300 bytes go out in three pieces 30 ms apart with chunked encoding; the client must put
    // them together again.
    slow.chunked = true;
    slow.pieceCount = 3;
    slow.pieceIntervalMs = 30;
    server.route("GET", QStringLiteral("/slow"), slow);
    QNetworkAccessManager manager;

    QNetworkRequest range(QUrl(server.url(QStringLiteral("/stream"))));
    // Both ends of a range are included, so this asks for 20 bytes: 990 to 999 are a and 1000 to
    // 1009 are b. A slip of one at either end would change the body.
    range.setRawHeader("Range", "bytes=990-1009");
    const Result partial = fetch(manager, range);
    EXPECT_EQ(partial.status, 206);
    EXPECT_EQ(partial.body, QByteArray(10, 'a') + QByteArray(10, 'b'));
    EXPECT_EQ(partial.contentRange, "bytes 990-1009/2000");

    // Replaces the earlier Range header. The start lies past the 2000 bytes, so no part can be
    // served and the answer is 416.
    range.setRawHeader("Range", "bytes=5000-");
    EXPECT_EQ(fetch(manager, range).status, 416);
    EXPECT_EQ(fetch(manager, QNetworkRequest(QUrl(server.url(QStringLiteral("/stream"))))).body.size(), 2000);

    const Result chunked = fetch(manager, QNetworkRequest(QUrl(server.url(QStringLiteral("/slow")))));
    EXPECT_EQ(chunked.body, QByteArray(300, 'x'));
}
