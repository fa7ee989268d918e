#include "server/http/HttpClient.h"
#include "server/http/NativeHttpClientHolder.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "FakeHttpServer.h"

#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;
using namespace std::chrono_literals;

namespace {

// Opens a stream on `url` and keeps no reference to the client it came from
// except what the stream itself holds.
using StreamOpener = std::function<std::unique_ptr<HttpStream>(const QUrl& url, NativeHttpClientHolder& holder,
                                                               FakeClock& clock)>;

struct LifetimeCase {
    const char* name;
    StreamOpener open;
    bool cancelMidRead; // else the body is read to its end
};

QByteArray readToEnd(HttpStream& stream)
{
    QByteArray body;
    for (QByteArray piece = awaitTask(stream.read()); !piece.isEmpty(); piece = awaitTask(stream.read()))
        body += piece;
    return body;
}

} // namespace

// A stream may be the last holder of its client (the outside-services client
// is replaced every 30 seconds): reading, cancelling and dropping it must not
// touch what the client's network manager took with it.
TEST(HttpStreamLifetime, AStreamOutlivesTheClientItCameFrom)
{
    const LifetimeCase cases[] = {
        {"client dropped before the stream",
         [](const QUrl& url, NativeHttpClientHolder&, FakeClock&) {
             auto client = HttpClient::create();
             return awaitTask(client->stream(HttpRequest::get(url)));
         },
         false},
        {"client replaced by its holder mid-stream",
         [](const QUrl& url, NativeHttpClientHolder& holder, FakeClock& clock) {
             const std::shared_ptr<HttpClient> first = holder.nativeHttpClient();
             auto stream = awaitTask(first->stream(HttpRequest::get(url)));
             clock.advance(NativeHttpClientHolder::kRefreshInterval);
             EXPECT_NE(holder.nativeHttpClient(), first);
             return stream;
         },
         false},
        {"stream cancelled mid-read after its client went",
         [](const QUrl& url, NativeHttpClientHolder&, FakeClock&) {
             auto client = HttpClient::create();
             return awaitTask(client->stream(HttpRequest::get(url)));
         },
         true},
    };
    for (const LifetimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedFakeClock clock;
        FakeHttpServer server;
        const QByteArray song = QByteArray(3000, 'a') + QByteArray(3000, 'b');
        auto feed = std::make_shared<FakeBodyFeed>(song);
        FakeReply reply;
        reply.headers.emplaceBack("Content-Type", "audio/mpeg");
        reply.feed = feed;
        server.route("GET", QStringLiteral("/song"), reply);
        NativeHttpClientHolder holder;
        // The body stays silent across the replacement: no idle time-out here.
        holder.initNativeHttpClient({}, {.idleTimeout = Clock::Duration::zero()});
        feed->release(3000);

        std::unique_ptr<HttpStream> stream = c.open(QUrl(server.url(QStringLiteral("/song"))), holder, clock.clock);
        ASSERT_TRUE(stream);
        QByteArray received;
        while (received.size() < 3000) {
            const QByteArray piece = awaitTask(stream->read());
            ASSERT_FALSE(piece.isEmpty());
            received += piece;
        }

        if (c.cancelMidRead) {
            std::optional<QByteArray> waiting;
            auto reader = [&]() -> QCoro::Task<> { waiting = co_await stream->read(); };
            QCoro::Task<> running = reader();
            drainEvents();
            EXPECT_FALSE(waiting.has_value()) << "the body is stalled";
            stream->cancel();
            ASSERT_TRUE(waitUntil([&] { return waiting.has_value(); }));
            EXPECT_TRUE(waiting->isEmpty());
            EXPECT_TRUE(waitUntil([&] { return server.bodiesInFlight(QStringLiteral("/song")) == 0; }));
        } else {
            feed->releaseAll();
            EXPECT_EQ(received + readToEnd(*stream), song);
        }
        stream.reset();
        drainEvents();
        // The server still answers on a fresh client: nothing was left broken.
        auto fresh = awaitTask(holder.nativeHttpClient()->stream(HttpRequest::get(QUrl(server.url(QStringLiteral("/song"))))));
        feed->releaseAll();
        EXPECT_EQ(readToEnd(*fresh), song);
    }
}
