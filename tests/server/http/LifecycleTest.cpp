/*
 * Checks three pieces of session housekeeping by their visible effects. The first test moves a
 * fake clock past the replacement age of a shared HTTP client while a request is still under way
 * on the old one. The second feeds state messages to an observer and compares a refresh counter
 * with the events on a bus, and the third reads the toast list and the captured log. Network
 * replies and bus events need a running event loop, so results are awaited with waitUntil before
 * they are checked.
 */
#include "server/http/AppLifecycleObserver.h"
#include "server/http/NativeHttpClientHolder.h"
#include "server/http/TokenExpiredNotice.h"

#include "core/bus/AppEventBus.h"
#include "core/text/Message.h"
#include "core/text/ToastCenter.h"
#include "model/events/AppEvents.h"

#include "CredentialLogWatch.h"
#include "EventLoop.h"
#include "FakeClock.h"
#include "FakeHttpServer.h"
#include "ReplyWatch.h"
#include "fakes/RequestOutcome.h"

#include <gtest/gtest.h>

using namespace vantelo;
using namespace vantelo::test;
using namespace std::chrono_literals;

namespace {

// Tags every request it passes so a test can see the chain was applied.
class TagInterceptor : public Interceptor {
public:
    QCoro::Task<HttpRequest> onRequest(HttpRequest request) override
    {
        request.headers.set("x-tag", "outside");
        co_return request;
    }
};

} // namespace

TEST(NativeHttpClient, ReplacedEveryThirtySecondsWithItsInterceptors)
{
    ScopedFakeClock clock;
    FakeHttpServer server;
    FakeReply slow = FakeReply::text("done");
    slow.delayMs = 100;
    server.route("GET", QStringLiteral("/slow"), slow);
    server.route("GET", QStringLiteral("/at-once"), FakeReply::text("done"));
    NativeHttpClientHolder holder;
    // The request stays silent across the replacement: no idle time-out here.
    holder.initNativeHttpClient({std::make_shared<TagInterceptor>()}, {.idleTimeout = Clock::Duration::zero()});
    const std::shared_ptr<HttpClient> first = holder.nativeHttpClient();
    EXPECT_EQ(holder.nativeHttpClient(), first);

    std::optional<RequestOutcome> inFlight;
    // The closure has a name because its captures live in it and not in the coroutine frame; a
    // temporary would be gone when the suspended request resumes.
    auto request = [&]() -> QCoro::Task<> {
        inFlight = co_await attempt(first->get(QUrl(server.url(QStringLiteral("/slow")))));
    };
    auto running = request();
    const ReplyWatch watch(first->network());
    // The clock may move only after the request has reached the server, otherwise nothing would be
    // in flight across the replacement.
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1 && watch.sent() == 1; }));
    // At 29 s the same client is handed out, at 30 s a new one. The next step of 30 s shows that
    // the age counts from each replacement.
    clock->advance(29s);
    EXPECT_EQ(holder.nativeHttpClient(), first);
    clock->advance(1s);
    const std::shared_ptr<HttpClient> second = holder.nativeHttpClient();
    EXPECT_NE(second, first);
    clock->advance(30s);
    EXPECT_NE(holder.nativeHttpClient(), second);

    // The request started on the replaced client still ends normally.
    ASSERT_TRUE(waitUntil([&] { return inFlight.has_value(); }));
    ASSERT_TRUE(inFlight->response);
    EXPECT_EQ(inFlight->response->body, "done");
    runRequest(holder.nativeHttpClient()->get(QUrl(server.url(QStringLiteral("/at-once")))));
    EXPECT_EQ(server.requests().last().header("x-tag"), "outside");
}

TEST(AppLifecycle, RefreshesTheOutsideClientOnlyBetweenPausedAndNotPaused)
{
    CredentialLogWatch log;
    int refreshes = 0;
    QStringList published;
    QObject context;
    AppEventBus bus;
    bus.eventsOfType<AppLifecycleChangedEvent>().listen(
        &context, [&](const AppLifecycleChangedEvent& event) { published << event.state; });
    AppLifecycleObserver observer([&] { ++refreshes; }, bus);

    const QString inactive = QStringLiteral("AppLifecycleState.inactive");
    EXPECT_EQ(observer.onLifecycleMessage(inactive), inactive);
    // Two inactive messages cause no refresh. The first paused makes it 1, the repeated paused
    // leaves it at 1, and resumed makes it 2, so entering and leaving paused each count once.
    observer.onLifecycleMessage(inactive);
    EXPECT_EQ(refreshes, 0);
    observer.onLifecycleMessage(QStringLiteral("AppLifecycleState.paused"));
    EXPECT_EQ(refreshes, 1);
    observer.onLifecycleMessage(QStringLiteral("AppLifecycleState.paused"));
    EXPECT_EQ(refreshes, 1);
    observer.onLifecycleMessage(QStringLiteral("AppLifecycleState.resumed"));
    EXPECT_EQ(refreshes, 2);

    // All five messages are published, repeats included, although only two of them refreshed the
    // client.
    ASSERT_TRUE(waitUntil([&] { return published.size() == 5; }));
    EXPECT_EQ(published.last(), QStringLiteral("AppLifecycleState.resumed"));
    EXPECT_TRUE(log.everything().contains(QStringLiteral("应用生命周期：AppLifecycleState.paused")));
}

TEST(TokenExpiredNotice, WarnsInTheLogAndWithAToast)
{
    CredentialLogWatch log;
    // The toast list is shared through instance(), so it is emptied before and after; a leftover
    // toast would spoil the count of 1 or the entry at index 0.
    ToastCenter::instance().clear();
    showTokenExpiredNotice();
    ASSERT_TRUE(waitUntil([] { return ToastCenter::instance().count() == 1; }));
    EXPECT_EQ(ToastCenter::instance().kindAt(0), ToastKind::warning);
    EXPECT_EQ(ToastCenter::instance().messageAt(0), MessageTable::find(QStringLiteral("reloggingIn"))->text());
    EXPECT_TRUE(log.everything().contains(QStringLiteral("Token过期或验证失败")));
    ToastCenter::instance().clear();
}
