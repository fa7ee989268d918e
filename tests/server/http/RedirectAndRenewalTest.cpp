/*
 * Exercises a client that repairs failed requests: one interceptor follows redirects, the other
 * renews an expired session and repeats the request. The repeats go out through a second client,
 * and local servers record what arrives, so most checks compare request counts and headers with
 * the final outcome. A renewal travels in the extras of a request, and requests sharing the same
 * renewal object also share one run of it. Failures that cannot be repaired must reach the caller
 * as the error that really ended the call.
 */
#include "server/http/RedirectInterceptor.h"
#include "server/http/ServerHttpClient.h"
#include "server/http/SessionRenewal.h"
#include "server/http/TokenRefreshInterceptor.h"
#include "core/time/Delay.h"

#include "EventLoop.h"
#include "FakeHttpServer.h"
#include "fakes/RequestOutcome.h"

#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;

namespace {

// A main client with the redirect follower and the renewal, and the bare
// retry client both use.
struct Pipeline {
    // Pipeline adds its interceptors to main alone. A repeated request sent through retry
    // therefore does not pass through them again and cannot start a nested renewal.
    std::shared_ptr<ServerHttpClient> retry = ServerHttpClient::create();
    std::shared_ptr<ServerHttpClient> main = ServerHttpClient::create();
    int expiredNotices = 0;

    Pipeline()
    {
        main->addInterceptor(std::make_shared<RedirectInterceptor>(retry));
        // The callback keeps a pointer to this Pipeline, so the object has to stay where it was
        // built; the tests hold it as a local variable.
        main->addInterceptor(std::make_shared<TokenRefreshInterceptor>(retry, [this] { ++expiredNotices; }));
    }
};

// A server that accepts only the bearer token it handed out last.
struct TokenServer {
    FakeHttpServer http;
    QByteArray validToken = "fresh";

    TokenServer()
    {
        // validToken is read when a request arrives, so assigning a new value expires the old
        // token at once. The handler captures this, so a TokenServer must not be moved or copied.
        http.setFallback([this](const RecordedRequest& request) {
            // A request without the header fails this comparison as well and gets 401.
            if (request.header("authorization") != "Bearer " + validToken)
                return FakeReply::text("expired", "text/plain", 401);
            return FakeReply::text("data of " + request.path.toUtf8());
        });
    }
    int requestsWith(const QByteArray& token) const
    {
        int count = 0;
        // The sum is formed before the comparison, and its true or false adds 1 or 0. For "stale",
        // only requests with "Bearer stale" count.
        for (const auto& request : http.requests())
            count += request.header("authorization") == "Bearer " + token;
        return count;
    }
};

// "/hop/N" redirects to "/hop/N-1"; "/hop/0" gives `arrival`.
void serveHops(FakeHttpServer& server, const FakeReply& arrival)
{
    server.setFallback([arrival](const RecordedRequest& request) {
        // "/hop/5" splits into "", "hop" and "5", so section 2 is 5. A path without a number
        // converts to 0 and gets the arrival reply.
        const int n = request.path.section(u'/', 2).toInt();
        if (n == 0)
            return arrival;
        // Odd hops answer 302 and even ones 307, so a longer chain covers both status codes.
        return FakeReply::redirect("/hop/" + QByteArray::number(n - 1), n % 2 ? 302 : 307);
    });
}

} // namespace

TEST(RedirectFollower, FollowsRedirectsUpToTheLimit)
{
    Pipeline pipeline;
    FakeHttpServer server;
    serveHops(server, FakeReply::text("arrived"));
    server.route("GET", QStringLiteral("/nowhere"), FakeReply::statusOnly(302));

    const RequestOutcome five = runRequest(pipeline.main->get(QUrl(server.url(QStringLiteral("/hop/5")))));
    ASSERT_TRUE(five.response);
    EXPECT_EQ(five.response->body, "arrived");
    // The response carries the request that finally produced it, not the one the caller sent.
    EXPECT_EQ(five.response->request.url.path(), QStringLiteral("/hop/0"));
    // Hops 5, 4, 3, 2, 1 and 0 make six requests, which uses up exactly the five permitted
    // redirects.
    EXPECT_EQ(server.requests().size(), 6);

    server.clearRequests();
    const RequestOutcome six = runRequest(pipeline.main->get(QUrl(server.url(QStringLiteral("/hop/6")))));
    ASSERT_TRUE(six.error);
    EXPECT_EQ(six.error->message(), QStringLiteral("Maximum redirects exceeded (5)"));
    // Here the requests are hops 6 to 1. The reply of hop 1 is still a redirect, and following it
    // would be the sixth.
    EXPECT_EQ(server.requests().size(), 6); // the first request and five repeated ones

    // A redirect without "location" reaches the caller as it is.
    const RequestOutcome bare = runRequest(pipeline.main->get(QUrl(server.url(QStringLiteral("/nowhere")))));
    ASSERT_TRUE(bare.error);
    EXPECT_EQ(bare.error->statusCode(), 302);
    EXPECT_EQ(bare.error->kind(), HttpErrorKind::badResponse);
}

TEST(RedirectFollower, AnErrorAfterTheLastAllowedHopIsReportedAsItself)
{
    Pipeline pipeline;
    FakeHttpServer server;
    // Five redirects are used up when the 404 arrives, so the limit is reached but not exceeded
    // and its message must not hide the real error.
    serveHops(server, FakeReply::text("gone", "text/plain", 404));
    const RequestOutcome outcome = runRequest(pipeline.main->get(QUrl(server.url(QStringLiteral("/hop/5")))));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->statusCode(), 404);
}

TEST(RedirectFollower, CredentialsStayOnTheirOrigin)
{
    Pipeline pipeline;
    FakeHttpServer home;
    // Two servers running at once listen at different addresses, which makes them two origins.
    FakeHttpServer elsewhere;
    elsewhere.setFallback([](const RecordedRequest&) { return FakeReply::text("elsewhere"); });
    // A relative location is resolved against the address of the request and so stays on the same
    // origin.
    home.route("GET", QStringLiteral("/same"), FakeReply::redirect("/target?id=7"));
    home.route("GET", QStringLiteral("/target"), FakeReply::text("home"));
    home.route("GET", QStringLiteral("/away"),
               FakeReply::redirect(elsewhere.url(QStringLiteral("/file?id=7&t=abc&s=def")).toUtf8()));

    HttpRequest request = HttpRequest::get(QUrl(home.url(QStringLiteral("/same"))));
    request.headers = {{"authorization", "MediaBrowser Token=\"tok\""}, {"cookie", "id=sess"}, {"accept", "*/*"}};
    EXPECT_EQ(runRequest(pipeline.main->send(request)).response->body, "home");
    const RecordedRequest sameOrigin = home.requestsTo(QStringLiteral("/target")).first();
    EXPECT_EQ(sameOrigin.header("authorization"), "MediaBrowser Token=\"tok\"");
    EXPECT_EQ(sameOrigin.header("cookie"), "id=sess");

    // The headers stay as they were and only the address changes, so any difference in what
    // arrives is due to the target of the redirect.
    request.url = QUrl(home.url(QStringLiteral("/away")));
    EXPECT_EQ(runRequest(pipeline.main->send(request)).response->body, "elsewhere");
    const RecordedRequest otherOrigin = elsewhere.requests().first();
    EXPECT_FALSE(otherOrigin.headers.contains("authorization"));
    EXPECT_FALSE(otherOrigin.headers.contains("cookie"));
    EXPECT_EQ(otherOrigin.header("accept"), "*/*");
    EXPECT_EQ(otherOrigin.query.queryItemValue(QStringLiteral("id")), QStringLiteral("7"));
    // The redirect address itself carried t and s, so dropping credentials has to cover the query
    // as well as the headers. The plain id has to survive, or the target could not tell what is
    // wanted.
    EXPECT_FALSE(otherOrigin.query.hasQueryItem(QStringLiteral("t")));
    EXPECT_FALSE(otherOrigin.query.hasQueryItem(QStringLiteral("s")));
}

TEST(RedirectFollower, NeverDowngradesHttpsToHttp)
{
    HttpRequest request = HttpRequest::get(QUrl(QStringLiteral("https://music.example/rest/ping")));
    HttpResponse response;
    response.request = request;
    response.statusCode = 301;
    response.headers.set("location", "http://music.example/rest/ping");
    // followUp decides from the error alone, so no server is needed. An empty result means the
    // redirect is not followed, even though the host is the same.
    EXPECT_FALSE(RedirectInterceptor::followUp(HttpError(HttpErrorKind::badResponse, request, response, {})));
    response.headers.set("location", "https://mirror.example/rest/ping");
    const auto upgraded = RedirectInterceptor::followUp(HttpError(HttpErrorKind::badResponse, request, response, {}));
    ASSERT_TRUE(upgraded);
    // Moving to another host over https is allowed, but the result records that the credentials
    // were left behind.
    EXPECT_TRUE(upgraded->credentialsDropped);
}

TEST(TokenRefresh, ConcurrentUnauthorizedRequestsRenewOnceAndAreEachRepeated)
{
    Pipeline pipeline;
    TokenServer server;
    QByteArray clientToken = "stale";
    int renewals = 0;
    auto renewal = std::make_shared<SessionRenewal>([&]() -> QCoro::Task<std::optional<HttpHeaders>> {
        // Counts runs of the renewal itself, not the requests that wait for its result.
        ++renewals;
        co_await delayFor(std::chrono::milliseconds(30)); // the other 401s arrive meanwhile
        clientToken = server.validToken;
        co_return HttpHeaders{{"authorization", "Bearer " + clientToken}};
    });
    // The token is read when the request is built. The three requests below therefore all carry
    // "stale", and one built after the renewal carries the new token.
    auto request = [&](const QString& path) {
        HttpRequest r = HttpRequest::get(QUrl(server.http.url(path)));
        r.headers.set("authorization", "Bearer " + clientToken);
        r.extras.tokenRefresh = renewal;
        return pipeline.main->send(r);
    };
    auto all = [&]() -> QCoro::Task<QList<RequestOutcome>> {
        // A QCoro task starts running when it is created, so all three requests are under way
        // before the first co_await. Awaiting each one as it is made would run them in turn, and
        // they would not meet in one renewal.
        auto a = attempt(request(QStringLiteral("/a")));
        auto b = attempt(request(QStringLiteral("/b")));
        auto c = attempt(request(QStringLiteral("/c")));
        QList<RequestOutcome> done;
        done << co_await std::move(a);
        done << co_await std::move(b);
        done << co_await std::move(c);
        co_return done;
    };
    const QList<RequestOutcome> outcomes = awaitTask(all());
    ASSERT_EQ(outcomes.size(), 3);
    for (const auto& outcome : outcomes)
        ASSERT_TRUE(outcome.response) << outcome.error->describe().toStdString();
    EXPECT_EQ(outcomes[0].response->body, "data of /a");
    EXPECT_EQ(outcomes[1].response->body, "data of /b");
    EXPECT_EQ(outcomes[2].response->body, "data of /c");
    EXPECT_EQ(renewals, 1);
    // The notice belongs to the renewal: three failed requests still show the user one message.
    EXPECT_EQ(pipeline.expiredNotices, 1);
    // Each request went out once with the old token and once with the new one, six in all.
    EXPECT_EQ(server.requestsWith("stale"), 3);
    EXPECT_EQ(server.requestsWith("fresh"), 3);

    // A later expiry renews again.
    server.validToken = "fresher";
    // This request still carries "fresh", which the server has just stopped accepting. The same
    // renewal object has to run again and not hand back its earlier result.
    EXPECT_EQ(runRequest(request(QStringLiteral("/d"))).response->body, "data of /d");
    EXPECT_EQ(renewals, 2);
}

TEST(TokenRefresh, OnlyUnauthorizedRequestsWithARenewalAreRepeated)
{
    Pipeline pipeline;
    TokenServer server;
    server.http.route("GET", QStringLiteral("/forbidden"), FakeReply::statusOnly(403));
    server.http.route("GET", QStringLiteral("/broken"), FakeReply::statusOnly(500));
    int renewals = 0;
    // Kept outside the renewal so that the test can change what it yields between requests.
    std::optional<HttpHeaders> renewed = HttpHeaders{{"authorization", "Bearer wrong"}};
    auto renewal = std::make_shared<SessionRenewal>([&]() -> QCoro::Task<std::optional<HttpHeaders>> {
        ++renewals;
        co_return renewed;
    });
    auto send = [&](const QString& path, bool renewable) {
        // No authorization header is set, so the fallback answers 401, while the two routed paths
        // answer with their own status.
        HttpRequest r = HttpRequest::get(QUrl(server.http.url(path)));
        if (renewable)
            r.extras.tokenRefresh = renewal;
        return runRequest(pipeline.main->send(r));
    };

    // A login (no renewal in its extras) is never renewed.
    EXPECT_EQ(send(QStringLiteral("/auth/login"), false).error->statusCode(), 401);
    EXPECT_EQ(renewals, 0);
    EXPECT_EQ(pipeline.expiredNotices, 0);

    // Both requests do carry a renewal, so it is the status that rules it out: 403 and 500 do not
    // mean an expired session.
    EXPECT_EQ(send(QStringLiteral("/forbidden"), true).error->statusCode(), 403);
    EXPECT_EQ(send(QStringLiteral("/broken"), true).error->statusCode(), 500);
    EXPECT_EQ(renewals, 0);

    // The repeated request fails again: that new error reaches the caller, no second renewal.
    server.http.clearRequests();
    const RequestOutcome again = send(QStringLiteral("/x"), true);
    EXPECT_EQ(again.error->statusCode(), 401);
    // The error holds the repeated request with the renewed header, which shows that it comes from
    // the second attempt.
    EXPECT_EQ(again.error->request().headers.value("authorization"), "Bearer wrong");
    EXPECT_EQ(renewals, 1);
    // One request without a token and one with "Bearer wrong"; a second renewal would have added a
    // third.
    EXPECT_EQ(server.http.requests().size(), 2);

    // A renewal that yields nothing passes the first error on.
    renewed.reset();
    const RequestOutcome nothing = send(QStringLiteral("/y"), true);
    EXPECT_EQ(nothing.error->statusCode(), 401);
    // The missing header identifies this as the error of the original request, since nothing was
    // repeated.
    EXPECT_FALSE(nothing.error->request().headers.contains("authorization"));
    // One notice for "/x" and one for "/y": the notice appears even if the renewal then yields
    // nothing.
    EXPECT_EQ(pipeline.expiredNotices, 2);
}

TEST(TokenRefresh, AFailingReloginFailsTheCallWithItsOwnError)
{
    Pipeline pipeline;
    TokenServer server;
    auto renewal = std::make_shared<SessionRenewal>([&]() -> QCoro::Task<std::optional<HttpHeaders>> {
        // The refused login throws out of this co_await, so the co_return below is not reached and
        // the failure leaves the renewal as an exception.
        co_await pipeline.retry->post(QUrl(server.http.url(QStringLiteral("/login-refused"))), {});
        co_return HttpHeaders{};
    });
    server.http.route("POST", QStringLiteral("/login-refused"), FakeReply::statusOnly(503));
    HttpRequest r = HttpRequest::get(QUrl(server.http.url(QStringLiteral("/z"))));
    r.extras.tokenRefresh = renewal;
    const RequestOutcome outcome = runRequest(pipeline.main->send(r));
    ASSERT_TRUE(outcome.error);
    // The first reply was 401, but the caller gets the 503 of the login, which tells why the
    // session could not be restored.
    EXPECT_EQ(outcome.error->statusCode(), 503);
}
