/*
 * Tests HttpClient against local fake servers: which outcomes are replies and which are errors,
 * how bodies and queries are encoded, when time-outs strike, how the proxy setting is followed and
 * how bodies are limited or streamed. Plain requests go through run, which turns a reply or an
 * HttpError into one outcome to inspect. The time-out tests use a fake clock and alternate two
 * steps: let the client and server reach a known state, then advance the time. Advancing first
 * would measure from the wrong moment.
 */
#include "server/http/HttpClient.h"
#include "server/http/ProxyRule.h"
#include "core/settings/NetworkSettings.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "FakeHttpServer.h"
#include "ReplyWatch.h"
#include "fakes/RequestOutcome.h"
#include "fakes/UnreachableAddress.h"

#include <gtest/gtest.h>
#include <variant>

using namespace vantelo;
using namespace vantelo::test;
using namespace std::chrono_literals;

namespace {
using Outcome = RequestOutcome;
Outcome run(QCoro::Task<HttpResponse> task) { return runRequest(std::move(task)); }

// The error a stream request fails with; none when it opens.
std::optional<HttpError> streamFailure(HttpClient& client, const QUrl& url)
{
    // The failure is turned into a value inside the coroutine, so the caller gets an optional and
    // needs no try block.
    auto open = [&]() -> QCoro::Task<std::optional<HttpError>> {
        try {
            co_await client.stream(HttpRequest::get(url));
        } catch (const HttpError& error) {
            co_return error;
        }
        co_return std::nullopt;
    };
    return awaitTask(open());
}
} // namespace

TEST(HttpClient, TwoHundredsAreRepliesAndOtherStatusesAreErrorsCarryingTheReply)
{
    FakeHttpServer server;
    server.route("GET", QStringLiteral("/ok"), FakeReply::json(R"({"a":1})"));
    server.route("DELETE", QStringLiteral("/gone"), FakeReply::statusOnly(204));
    server.route("GET", QStringLiteral("/missing"), FakeReply::text("nope", "text/plain", 404));
    server.route("GET", QStringLiteral("/cookies"), FakeReply::statusOnly(200)
                                                     .withHeader("Set-Cookie", "id=abc; path=/")
                                                     .withHeader("Set-Cookie", "did=xyz; path=/"));
    auto client = HttpClient::create();

    const Outcome ok = run(client->get(QUrl(server.url(QStringLiteral("/ok")))));
    ASSERT_TRUE(ok.response);
    EXPECT_EQ(ok.response->statusCode, 200);
    EXPECT_EQ(ok.response->json()["a"], 1);

    const Outcome noContent = run(client->del(QUrl(server.url(QStringLiteral("/gone")))));
    ASSERT_TRUE(noContent.response);
    EXPECT_EQ(noContent.response->statusCode, 204);

    const Outcome missing = run(client->get(QUrl(server.url(QStringLiteral("/missing")))));
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->kind(), HttpErrorKind::badResponse);
    EXPECT_EQ(missing.error->statusCode(), 404);
    EXPECT_EQ(missing.error->response()->body, "nope");
    // The server was reached and answered, so a 404 isn't a network failure, unlike a time-out or
    // a refused connection.
    EXPECT_FALSE(missing.error->isNetworkFailure());

    // Each Set-Cookie line stays its own field; none is kept for later requests.
    const Outcome cookies = run(client->get(QUrl(server.url(QStringLiteral("/cookies")))));
    ASSERT_TRUE(cookies.response);
    EXPECT_EQ(cookies.response->headers.values("set-cookie"),
              (QList<QByteArray>{"id=abc; path=/", "did=xyz; path=/"}));
    run(client->get(QUrl(server.url(QStringLiteral("/ok")))));
    EXPECT_FALSE(server.requests().last().headers.contains("cookie"));
}

TEST(HttpClient, BodiesGetTheirContentTypeUnlessTheRequestNamesOne)
{
    FakeHttpServer server;
    server.setFallback([](const RecordedRequest&) { return FakeReply::statusOnly(200); });
    auto client = HttpClient::create();
    const QUrl url(server.url(QStringLiteral("/echo")));

    run(client->post(url, RequestBody::json({{"Username", "ann"}, {"Pw", "a&b=c"}})));
    run(client->post(url, RequestBody::form({{QStringLiteral("u"), QStringLiteral("a+b c")}})));
    // A JSON object sent with a form content type goes out as form fields, in order.
    run(client->post(url, RequestBody::json({{"account", "ann"}, {"passwd", "p&w"}, {"remember", true}}),
                     {{"content-type", "application/x-www-form-urlencoded"}}));
    run(client->get(url));

    const auto& seen = server.requests();
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[0].header("content-type"), "application/json");
    // The fields must go out in the order they were given; sorted by name, Pw would come before
    // Username.
    EXPECT_EQ(seen[0].body, R"({"Username":"ann","Pw":"a&b=c"})");
    EXPECT_EQ(seen[1].header("content-type"), "application/x-www-form-urlencoded");
    // The plus sign has to be escaped, because a form reader takes a bare one for a space: "a+b c"
    // would arrive as "a b c".
    EXPECT_EQ(seen[1].body, "u=a%2Bb%20c");
    EXPECT_EQ(seen[2].body, "account=ann&passwd=p%26w&remember=true");
    EXPECT_FALSE(seen[3].headers.contains("content-type"));
    EXPECT_FALSE(seen[3].headers.contains("content-length"));
}

TEST(HttpClient, QueryValuesReachTheServerUnchanged)
{
    FakeHttpServer server;
    server.setFallback([](const RecordedRequest&) { return FakeReply::statusOnly(200); });
    auto client = HttpClient::create();
    // The new items must join the x=1 already in the address and not replace it. The first value
    // mixes reserved signs, a space and a letter outside ASCII; the second is two quote
    // characters, which must not shrink to an empty value.
    const QueryItems items = {{QStringLiteral("p"), QStringLiteral("enc:a+b&c=d é")},
                              {QStringLiteral("query"), QStringLiteral("\"\"")}};
    run(client->get(withQuery(QUrl(server.url(QStringLiteral("/rest/ping?x=1"))), items)));
    const RecordedRequest& seen = server.requests().first();
    EXPECT_EQ(seen.query.queryItemValue(QStringLiteral("x")), QStringLiteral("1"));
    EXPECT_EQ(seen.query.queryItemValue(QStringLiteral("p"), QUrl::FullyDecoded), QStringLiteral("enc:a+b&c=d é"));
    EXPECT_EQ(seen.query.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded), QStringLiteral("\"\""));
}

TEST(HttpClient, UnreachableAddressFailsAfterTheConnectTimeOut)
{
    ScopedFakeClock clock;
    UnreachableAddress nowhere;
    auto client = HttpClient::create();
    std::optional<Outcome> outcome;
    auto task = [&]() -> QCoro::Task<> { outcome = co_await attempt(client->get(nowhere.url(QStringLiteral("rest/ping")))); };
    auto running = task();
    // Lets the request get under way, so that its time-out is counting on the fake clock before
    // the clock moves.
    drainEvents();
    clock->advance(4900ms);
    drainEvents();
    EXPECT_FALSE(outcome.has_value());
    // 4900 ms and 100 ms make 5 s, the connect time-out of a client created without options; just
    // before that the request was still open.
    clock->advance(100ms);
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(outcome->error->kind(), HttpErrorKind::connectionTimeout);
    EXPECT_TRUE(outcome->error->isNetworkFailure());
}

namespace {
// Starts a GET of `path` and waits until the client knows it went out.
struct RunningRequest {
    RunningRequest(HttpClient& client, const FakeHttpServer& server, const QString& path)
        : task(run(client, QUrl(server.url(path)), outcome)), watch(client.network())
    {
        // Sent as the client knows it, and read by the server (which only
        // then starts its own delays on the clock).
        EXPECT_TRUE(waitUntil([&] { return watch.sent() == 1 && server.requests().size() == 1; }));
    }
    // Moves the clock, then lets the client receive `bytes` in all.
    void advanceUntilReceived(ScopedFakeClock& clock, Clock::Duration step, qint64 bytes)
    {
        // The byte count is the total since the start, not the size of this step. A request that
        // ends early also stops the wait, so the test goes on to check its outcome instead of
        // waiting for bytes that can't come.
        clock->advance(step);
        EXPECT_TRUE(waitUntil([&] { return watch.received() >= bytes || outcome.has_value(); }));
    }
    // The address is taken by value, so it lives in the coroutine after the caller's temporary is
    // gone. The client and the outcome are references and must outlive the task.
    static QCoro::Task<> run(HttpClient& client, QUrl url, std::optional<Outcome>& outcome)
    {
        outcome = co_await attempt(client.get(url));
    }

    // Declared before the task, which starts at once and holds a reference to it.
    std::optional<Outcome> outcome;
    QCoro::Task<> task;
    ReplyWatch watch;
};
} // namespace

TEST(HttpClient, SlowAnswerAndSlowBodyAreNeverCutOff)
{
    // The answer starts later than the connect time-out and its body trickles
    // in, each pause shorter than the idle time-out, far past both.
    ScopedFakeClock clock;
    FakeHttpServer server;
    FakeReply slow = FakeReply::text(QByteArray(3000, 'x'));
    slow.delayMs = 150;
    slow.pieceCount = 6;
    // Six pieces of 500 bytes with five pauses of 20 s: each pause is below the 30 s idle limit,
    // but together they last 100 s.
    slow.pieceIntervalMs = 20000;
    server.route("GET", QStringLiteral("/slow"), slow);
    auto client = HttpClient::create({.connectTimeout = 50ms, .idleTimeout = 30s, .proxyRule = {}});
    RunningRequest request(*client, server, QStringLiteral("/slow"));
    request.advanceUntilReceived(clock, 150ms, 500);
    // The clock moves one pause at a time and waits for the piece to arrive. A single jump of 100
    // s would pass the idle limit before the client had seen any of them.
    for (int piece = 2; piece <= 6; ++piece)
        request.advanceUntilReceived(clock, 20s, 500 * piece);
    ASSERT_TRUE(waitUntil([&] { return request.outcome.has_value(); }));
    ASSERT_TRUE(request.outcome->response);
    EXPECT_EQ(request.outcome->response->body.size(), 3000);
}

TEST(HttpClient, AServerThatStallsMidBodyFailsTheRequestAfterTheIdleTimeOut)
{
    ScopedFakeClock clock;
    FakeHttpServer server;
    FakeReply stalling = FakeReply::text(QByteArray(2000, 'x'));
    stalling.pieceCount = 2;
    stalling.pieceIntervalMs = 3600 * 1000; // the second half never comes in time
    server.route("GET", QStringLiteral("/rest/getSongs"), stalling);
    auto client = HttpClient::create({.connectTimeout = 5s, .idleTimeout = 30s, .proxyRule = {}});
    RunningRequest request(*client, server, QStringLiteral("/rest/getSongs?t=secrettoken"));
    // The first half arrives; silence from then on.
    ASSERT_TRUE(waitUntil([&] { return request.watch.received() == 1000; }));
    clock->advance(29s);
    drainEvents();
    EXPECT_FALSE(request.outcome.has_value());
    clock->advance(1s);
    ASSERT_TRUE(waitUntil([&] { return request.outcome.has_value(); }));
    ASSERT_TRUE(request.outcome->error);
    EXPECT_EQ(request.outcome->error->kind(), HttpErrorKind::receiveTimeout);
    EXPECT_TRUE(request.outcome->error->isNetworkFailure());
    // The message names the method and path but leaves out the query, where the token was.
    EXPECT_EQ(request.outcome->error->message(), QStringLiteral("Nothing received for 30000 ms (GET /rest/getSongs)"));
}

TEST(HttpClient, RefusedConnectionIsANetworkFailureWithoutTheQueryInItsMessage)
{
    RefusingAddress closed;
    auto client = HttpClient::create();
    const Outcome outcome = run(client->get(closed.url(QStringLiteral("rest/ping?t=secrettoken"))));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->kind(), HttpErrorKind::connectionError);
    EXPECT_TRUE(outcome.error->message().contains(QStringLiteral("GET /rest/ping")));
    EXPECT_FALSE(outcome.error->message().contains(QStringLiteral("secrettoken")));
}

TEST(ProxyRule, EveryConnectionFollowsTheNetworkSettingsInForce)
{
    FakeHttpServer proxy;
    proxy.setFallback([](const RecordedRequest&) { return FakeReply::text("via proxy"); });
    FakeHttpServer direct;
    direct.setFallback([](const RecordedRequest&) { return FakeReply::text("direct"); });
    SectionHolder<NetworkSettings> network;
    // The rule is a callback that reads the settings when asked, so the same client follows the
    // later change and needn't be built again.
    auto client = HttpClient::create({.proxyRule = [&network] { return currentProxyRule(network); }});
    EXPECT_EQ(currentProxyRule(network), QStringLiteral("DIRECT")) << "not loaded yet";

    NetworkSettings settings;
    // An address alone doesn't turn the proxy on; the switch decides.
    settings.enableProxy = false;
    settings.proxyAddress = QStringLiteral("127.0.0.1:%1").arg(proxy.port());
    network.set(settings);
    EXPECT_EQ(currentProxyRule(network), QStringLiteral("DIRECT"));
    EXPECT_EQ(run(client->get(QUrl(direct.url(QStringLiteral("/a"))))).response->body, "direct");

    // Changed in place while the client exists. The rule now names the proxy first, with a direct
    // connection as the second choice.
    network.get().enableProxy = true;
    EXPECT_EQ(currentProxyRule(network), QStringLiteral("PROXY 127.0.0.1:%1; DIRECT").arg(proxy.port()));
    // The host never resolves: only the proxy can answer.
    const Outcome outcome = run(client->get(QUrl(QStringLiteral("http://music.example.invalid/rest/ping"))));
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->body, "via proxy");
    ASSERT_EQ(proxy.requests().size(), 1);
    EXPECT_EQ(proxy.requests().first().path, QStringLiteral("/rest/ping"));
}

TEST(HttpClient, RepliesLargerThanTheLimitFailInsteadOfFillingMemory)
{
    FakeHttpServer server;
    server.route("GET", QStringLiteral("/fits"), FakeReply::text(QByteArray(1000, 'a'), "text/plain"));
    server.route("GET", QStringLiteral("/huge"), FakeReply::text(QByteArray(50'000, 'a'), "text/plain"));
    FakeReply trickle = FakeReply::text(QByteArray(50'000, 'b'), "text/plain");
    trickle.pieceCount = 5;
    trickle.pieceIntervalMs = 10;
    server.route("GET", QStringLiteral("/trickle"), trickle);
    server.route("GET", QStringLiteral("/huge-failure"), FakeReply::text(QByteArray(50'000, 'c'), "text/plain", 500));
    // The limit is inclusive: the reply of exactly 1000 bytes passes, and the three of 50000 fail.
    auto client = HttpClient::create({.connectTimeout = 5s, .proxyRule = {}, .maxReplyBytes = 1000});

    const Outcome fits = run(client->get(QUrl(server.url(QStringLiteral("/fits")))));
    ASSERT_TRUE(fits.response);
    EXPECT_EQ(fits.response->body.size(), 1000);
    for (const char* path : {"/huge", "/trickle", "/huge-failure"}) {
        SCOPED_TRACE(path);
        const Outcome tooLarge = run(client->get(QUrl(server.url(QString::fromLatin1(path)))));
        ASSERT_TRUE(tooLarge.error);
        // This also holds for the reply with status 500: the limit decides the error, so it is
        // neither a badResponse nor does it carry a cut-off body.
        EXPECT_EQ(tooLarge.error->kind(), HttpErrorKind::unknown);
        EXPECT_FALSE(tooLarge.error->response());
        EXPECT_TRUE(tooLarge.error->message().startsWith(QStringLiteral("Reply larger than 1000 bytes")));
    }

    // A stream that fails to open reads the error body into its exception, so the limit has to
    // apply there too.
    const auto streamError = streamFailure(*client, QUrl(server.url(QStringLiteral("/huge-failure"))));
    ASSERT_TRUE(streamError);
    EXPECT_FALSE(streamError->response());
}

TEST(HttpClient, StreamsHandTheBodyOverAsItArrives)
{
    FakeHttpServer server;
    const QByteArray audio = QByteArray(4000, 'a') + QByteArray(4000, 'b');
    FakeReply trickle = FakeReply::bytes(audio, "audio/flac");
    trickle.pieceCount = 4;
    trickle.pieceIntervalMs = 40;
    server.route("GET", QStringLiteral("/song"), trickle);
    server.route("GET", QStringLiteral("/gone"), FakeReply::text("no such song", "text/plain", 404));
    auto client = HttpClient::create();

    auto readAll = [&](HttpRequest request) -> QCoro::Task<std::pair<int, QByteArray>> {
        auto stream = co_await client->stream(std::move(request));
        int pieces = 0;
        QByteArray body;
        // An empty piece marks the end of the body.
        for (QByteArray piece = co_await stream->read(); !piece.isEmpty(); piece = co_await stream->read()) {
            ++pieces;
            body += piece;
        }
        co_return std::pair{pieces, body};
    };
    const auto [pieces, body] = awaitTask(readAll(HttpRequest::get(QUrl(server.url(QStringLiteral("/song"))))));
    EXPECT_EQ(body, audio);
    // Pieces sent apart can be read together, so four sent pieces may give fewer reads; two are
    // enough to show that the body wasn't held back until complete.
    EXPECT_GE(pieces, 2);

    HttpRequest ranged = HttpRequest::get(QUrl(server.url(QStringLiteral("/song"))));
    // Both ends of a range are included and the letters change at offset 4000, so bytes 3998 to
    // 4001 are two of each. An offset wrong by one would show in the text.
    ranged.headers.set("range", "bytes=3998-4001");
    auto rangedHead = [&]() -> QCoro::Task<std::pair<int, QByteArray>> {
        auto stream = co_await client->stream(ranged);
        QByteArray part;
        for (QByteArray piece = co_await stream->read(); !piece.isEmpty(); piece = co_await stream->read())
            part += piece;
        co_return std::pair{stream->head().statusCode, part};
    };
    EXPECT_EQ(awaitTask(rangedHead()), (std::pair<int, QByteArray>{206, "aabb"}));

    const auto error = streamFailure(*client, QUrl(server.url(QStringLiteral("/gone"))));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->statusCode(), 404);
    EXPECT_EQ(error->response()->body, "no such song");

    // Cancelling ends the body early without an error.
    auto cancelled = [&]() -> QCoro::Task<QByteArray> {
        auto stream = co_await client->stream(HttpRequest::get(QUrl(server.url(QStringLiteral("/song")))));
        EXPECT_EQ(stream->contentLength(), audio.size());
        QByteArray first = co_await stream->read();
        stream->cancel();
        // Reading after the cancel must return and not throw; whatever it yields, the total stays
        // below the full 8000 bytes.
        first += co_await stream->read();
        co_return first;
    };
    EXPECT_LT(awaitTask(cancelled()).size(), audio.size());
}

TEST(HttpClient, AStreamFailsOnlyWhenItsReaderWaitsOutTheIdleTimeOut)
{
    ScopedFakeClock clock;
    FakeHttpServer server;
    const QByteArray song = QByteArray(3000, 'a') + QByteArray(3000, 'b');
    // The feed holds the body back until the test releases bytes, so the test decides when the
    // server is silent.
    auto feed = std::make_shared<FakeBodyFeed>(song);
    FakeReply fed;
    fed.headers.emplaceBack("Content-Type", "audio/mpeg");
    fed.feed = feed;
    server.route("GET", QStringLiteral("/song"), fed);
    auto client = HttpClient::create({.connectTimeout = 5s, .idleTimeout = 30s, .proxyRule = {}});
    feed->release(1000);
    auto stream = awaitTask(client->stream(HttpRequest::get(QUrl(server.url(QStringLiteral("/song?t=secrettoken"))))));

    // Bytes the reader has not taken: it pauses far past the time-out and keeps its stream.
    ASSERT_TRUE(waitUntil([&] { return stream->reply().bytesAvailable() == 1000; }));
    // Three times the idle limit passes, but the 1000 bytes are waiting for the reader, so the
    // silence isn't the server's fault and must not count.
    clock->advance(90s);
    drainEvents();
    EXPECT_EQ(awaitTask(stream->read()), song.left(1000));

    // Now the reader waits: the sender's silence counts, and each arrival starts it anew.
    std::optional<std::variant<QByteArray, HttpError>> outcome;
    auto readOnce = [&]() -> QCoro::Task<> {
        try {
            outcome = co_await stream->read();
        } catch (const HttpError& error) {
            outcome = error;
        }
    };
    QCoro::Task<> first = readOnce();
    // The read must be waiting before the clock moves, since the idle time counts only for a
    // waiting reader.
    drainEvents();
    clock->advance(29s);
    drainEvents();
    EXPECT_FALSE(outcome.has_value());
    feed->release(1000);
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    ASSERT_TRUE(std::holds_alternative<QByteArray>(*outcome));
    // One read may return less than was released, so the rest is collected until the 1000 bytes
    // are complete.
    QByteArray more = std::get<QByteArray>(*outcome);
    while (!more.isEmpty() && more.size() < 1000)
        more += awaitTask(stream->read());
    EXPECT_EQ(more, song.mid(1000, 1000));

    // Cleared so that has_value speaks of the second read only.
    outcome.reset();
    QCoro::Task<> second = readOnce();
    drainEvents();
    // With the first wait this makes 58 s of waiting without a failure, as the arrival in between
    // started the count anew; one more second completes the 30 s of this wait.
    clock->advance(29s);
    drainEvents();
    EXPECT_FALSE(outcome.has_value());
    clock->advance(1s);
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    ASSERT_TRUE(std::holds_alternative<HttpError>(*outcome));
    const HttpError& error = std::get<HttpError>(*outcome);
    EXPECT_EQ(error.kind(), HttpErrorKind::receiveTimeout);
    EXPECT_EQ(error.message(), QStringLiteral("Nothing received for 30000 ms (GET /song)"));
    // The feed still holds 4000 of the 6000 bytes, so the body can't have ended by being sent in
    // full: the failed read must have made the client let go of the connection.
    EXPECT_TRUE(waitUntil([&] { return server.bodiesInFlight(QStringLiteral("/song")) == 0; }));
}
