/*
 * Checks that the interceptor for the custom lyrics interface keeps a record of the last matching
 * exchange without disturbing the request or its reply. The fixture installs the interceptor on a
 * client that talks to a fake server. Each test sets the lyrics address or leaves it unset, sends
 * requests and reads the record from the shared captured object.
 */
#include "server/http/CustomApiCapture.h"
#include "server/http/CustomApiExchange.h"
#include "server/http/HttpClient.h"

#include "EventLoop.h"
#include "FakeHttpServer.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

class CustomApiCaptureTest : public ::testing::Test {
protected:
    CustomApiCaptureTest()
    {
        server.route("GET", QStringLiteral("/lyrics"),
                     test::FakeReply::json(R"({"lrc":"[00:01.00]la"})").withHeader("X-Api", "1"));
        server.route("GET", QStringLiteral("/lyrics/missing"), test::FakeReply::statusOnly(404));
        server.route("GET", QStringLiteral("/quote"), test::FakeReply::text("hi"));
        // The address is fetched through a callback, so a test can set lyricUrl after the client
        // has been built.
        client->addInterceptor(std::make_shared<CustomApiCapture>(captured, [this] { return lyricUrl; }));
    }

    // Declared before the client and so destroyed after it, as the client's interceptor writes
    // into it.
    CapturedCustomApiExchange captured;
    test::FakeHttpServer server;
    std::shared_ptr<HttpClient> client = HttpClient::create();
    QString lyricUrl;
};

} // namespace

TEST_F(CustomApiCaptureTest, KeepsTheLastExchangeWithTheLyricsAddress)
{
    // The request below adds a query to this address and is still recognised; the failure test
    // does the same with a longer path.
    lyricUrl = server.url(QStringLiteral("/lyrics"));
    const HttpResponse reply = test::awaitTask(client->get(QUrl(server.url(QStringLiteral("/lyrics?title=a"))),
                                                           HttpHeaders{{"Accept", "application/json"},
                                                                       {"authorization", "user-secret"},
                                                                       {"X-Auth-Token", "session-secret"}}));
    EXPECT_EQ(reply.body, QByteArray(R"({"lrc":"[00:01.00]la"})")) << "the reply passes on unchanged";

    const auto& kept = captured.last();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->url, server.url(QStringLiteral("/lyrics?title=a")));
    EXPECT_EQ(kept->method, QStringLiteral("GET"));
    EXPECT_EQ(kept->requestHeaders.value(QStringLiteral("Accept")), QStringLiteral("application/json"));
    // Only the kept copy is masked, and the name stays in the spelling the sender used.
    EXPECT_EQ(kept->requestHeaders.value(QStringLiteral("authorization")), QStringLiteral("***"))
        << "the page never shows the interface secret";
    EXPECT_EQ(kept->requestHeaders.value(QStringLiteral("X-Auth-Token")), QStringLiteral("***"))
        << "the page masks the same headers as the log";
    EXPECT_EQ(server.requests().last().header("authorization"), "user-secret") << "it is still sent";
    EXPECT_EQ(kept->statusCode, 200);
    ASSERT_TRUE(kept->responseHeaders.has_value());
    QString apiHeader;
    // A lookup in the map would depend on the spelling of the name, while header names ignore
    // case, so the entries are searched one by one. A missing header leaves apiHeader empty and
    // fails the check.
    for (const auto& [name, value] : kept->responseHeaders->asKeyValueRange()) {
        if (name.compare(QStringLiteral("x-api"), Qt::CaseInsensitive) == 0)
            apiHeader = value;
    }
    EXPECT_EQ(apiHeader, QStringLiteral("1"));
    EXPECT_EQ(kept->body, QStringLiteral(R"({"lrc":"[00:01.00]la"})"));

    // Another address is not the custom interface: the kept record stays.
    test::awaitTask(client->get(QUrl(server.url(QStringLiteral("/quote")))));
    EXPECT_EQ(captured.last()->url, server.url(QStringLiteral("/lyrics?title=a")));
}

TEST_F(CustomApiCaptureTest, AFailureIsKeptAsAnErrorAndStillFails)
{
    lyricUrl = server.url(QStringLiteral("/lyrics"));
    EXPECT_THROW(test::awaitTask(client->get(QUrl(server.url(QStringLiteral("/lyrics/missing"))))), HttpError);
    const auto& kept = captured.last();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->url, server.url(QStringLiteral("/lyrics/missing")));
    // The server did answer with 404, yet the record has neither status nor headers: for a failure
    // the error's text takes the place of the body.
    EXPECT_FALSE(kept->statusCode.has_value());
    EXPECT_FALSE(kept->responseHeaders.has_value());
    EXPECT_TRUE(kept->body.startsWith(QStringLiteral("HttpError ["))) << kept->body.toStdString();
}

TEST_F(CustomApiCaptureTest, NothingIsKeptWithoutAConfiguredAddress)
{
    // A copy and not a reference, so a change made by the request would show in the comparison.
    const std::optional<CustomApiExchange> before = captured.last();
    test::awaitTask(client->get(QUrl(server.url(QStringLiteral("/lyrics")))));
    EXPECT_EQ(captured.last(), before);
}
