/*
 * Runs real requests through local proxy and target servers to pin down when a proxy rule may fall
 * back to a direct connection. The two servers answer with different bodies, so the body tells
 * which path a request took, and the request counts show whether it was sent twice. A refused
 * proxy connection permits the fallback, while an error status delivered by a working proxy does
 * not. The last test checks the rule parser by itself, without any network traffic.
 */
#include "server/http/HttpClient.h"
#include "server/http/ProxyRule.h"

#include "EventLoop.h"
#include "FakeHttpServer.h"
#include "ReplyWatch.h"
#include "fakes/RequestOutcome.h"
#include "fakes/UnreachableAddress.h"

#include <QNetworkProxy>
#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;

namespace {

struct ProxyFallbackCase {
    const char* name;
    bool liveProxy;  // else a proxy port that refuses
    bool fallsBack;  // "; DIRECT" after the proxy
    const char* expected; // body, or "" for a failure
};

// The body a streamed GET opens with; "" when it fails.
QByteArray streamedBody(HttpClient& client, const QUrl& url)
{
    // The coroutine uses client and url by reference, which holds because awaitTask finishes it
    // before streamedBody returns.
    auto open = [&]() -> QCoro::Task<QByteArray> {
        try {
            std::unique_ptr<HttpStream> stream = co_await client.stream(HttpRequest::get(url));
            QByteArray body;
            // An empty piece marks the end of the stream, so the loop collects the whole body
            // however it was split.
            for (QByteArray piece = co_await stream->read(); !piece.isEmpty(); piece = co_await stream->read())
                body += piece;
            co_return body;
        } catch (const HttpError&) {
            // A failure while opening and a failure in the middle of reading look alike here:
            // pieces already collected are dropped and the result is empty.
            co_return QByteArray();
        }
    };
    return awaitTask(open());
}

} // namespace

TEST(ProxyFallback, ADeadProxyIsPassedOverOnceWhenTheRuleAllowsDirect)
{
    const ProxyFallbackCase cases[] = {
        {"live proxy", true, true, "via proxy"},
        {"dead proxy, then direct", false, true, "direct"},
        {"dead proxy alone", false, false, ""},
    };
    for (const ProxyFallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both servers are made anew for each row, so the request counts start at zero.
        FakeHttpServer proxy;
        proxy.setFallback([](const RecordedRequest&) { return FakeReply::text("via proxy"); });
        FakeHttpServer server;
        server.setFallback([](const RecordedRequest&) { return FakeReply::text("direct"); });
        RefusingAddress dead;
        const int proxyPort = c.liveProxy ? proxy.port() : dead.url().port();
        const QString rule =
            QStringLiteral("PROXY 127.0.0.1:%1").arg(proxyPort) + (c.fallsBack ? QStringLiteral("; DIRECT") : QString());
        auto client = HttpClient::create({.proxyRule = [rule] { return rule; }});

        const RequestOutcome outcome = runRequest(client->get(QUrl(server.url(QStringLiteral("/rest/ping")))));
        // Looks at the first character: an empty expected text starts with the terminating zero
        // and selects the failure branch.
        if (*c.expected) {
            ASSERT_TRUE(outcome.response) << outcome.error->message().toStdString();
            EXPECT_EQ(outcome.response->body, QByteArray(c.expected));
        } else {
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->kind(), HttpErrorKind::connectionError);
        }
        // The stream goes through the same client as the get before it, so a dead proxy has to be
        // passed over a second time. That row therefore ends with 2 direct requests; a live proxy
        // answers by itself and leaves the target server with 0.
        EXPECT_EQ(streamedBody(*client, QUrl(server.url(QStringLiteral("/song.mp3")))), QByteArray(c.expected));
        // One try at the proxy and, on the fallback, one direct request per call.
        EXPECT_EQ(server.requests().size(), !c.liveProxy && c.fallsBack ? 2 : 0);
    }
}

TEST(ProxyFallback, ABadReplyThroughALiveProxyIsNotSentAgain)
{
    FakeHttpServer proxy;
    proxy.setFallback([](const RecordedRequest&) { return FakeReply::text("no", "text/plain", 502); });
    FakeHttpServer server;
    server.setFallback([](const RecordedRequest&) { return FakeReply::text("direct"); });
    // The rule does allow DIRECT, so the missing second request follows from the kind of failure
    // and not from the rule. Repeating a POST that has already been answered could carry out its
    // action twice.
    const QString rule = QStringLiteral("PROXY 127.0.0.1:%1; DIRECT").arg(proxy.port());
    auto client = HttpClient::create({.proxyRule = [rule] { return rule; }});

    const RequestOutcome outcome = runRequest(client->post(QUrl(server.url(QStringLiteral("/a"))), RequestBody()));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), HttpErrorKind::badResponse);
    EXPECT_EQ(proxy.requests().size(), 1);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(ProxyRule, RuleTextsGiveTheirProxies)
{
    struct Case {
        const char* rule;
        QNetworkProxy::ProxyType first;
        const char* host;
        int port;
        int count;
    };
    // The count includes the DIRECT entry. Brackets around an IPv6 host are removed, and without
    // brackets the last colon separates the port, so "::1:7890" is host "::1" and port 7890. An
    // empty host or a missing port gives a single direct entry instead of an empty list.
    const Case cases[] = {
        {"DIRECT", QNetworkProxy::NoProxy, "", 0, 1},
        {"PROXY 127.0.0.1:7890; DIRECT", QNetworkProxy::HttpProxy, "127.0.0.1", 7890, 2},
        {"PROXY [::1]:7890; DIRECT", QNetworkProxy::HttpProxy, "::1", 7890, 2},
        {"PROXY ::1:7890", QNetworkProxy::HttpProxy, "::1", 7890, 1},
        {"PROXY []:7890", QNetworkProxy::NoProxy, "", 0, 1},
        {"PROXY host-without-port", QNetworkProxy::NoProxy, "", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const QList<QNetworkProxy> proxies = proxiesForRule(QString::fromLatin1(c.rule));
        // This has to stop the test on a mismatch, because first() must not be called on an empty
        // list.
        ASSERT_EQ(proxies.size(), c.count);
        EXPECT_EQ(proxies.first().type(), c.first);
        if (c.first == QNetworkProxy::HttpProxy) {
            EXPECT_EQ(proxies.first().hostName(), QString::fromLatin1(c.host));
            EXPECT_EQ(proxies.first().port(), c.port);
        }
    }
}
