/*
 * Runs address switches and host checks against fake HTTP servers on loopback. `TwoLines` gives
 * one configured server two addresses, and a test decides which of them answers by adding a "ping"
 * route. `switchAccessAddress` is tried on its own first, then through the address page, which
 * adds a loading overlay and a toast on failure. The `HostCheck` tests look at the check itself:
 * the request sent for a kind of server, the status it accepts, and the renewal of an expired
 * session. `awaitTask` runs each coroutine to its end, so results can be read straight after it.
 */
#include "server/clients/ServerApiFactory.h"
#include "server/core/addresses/AddressMessages.h"
#include "server/core/addresses/LineChoice.h"
#include "server/core/addresses/ServerAddressOrderer.h"
#include "server/http/ServerHttpChain.h"

#include "core/text/ToastCenter.h"

#include "EventLoop.h"
#include "FakeHttpServer.h"
#include "LoggedLines.h"
#include "ServerWithLines.h"

#include <gtest/gtest.h>

using namespace vantelo;
using test::FakeReply;
using test::typedHost;

namespace {

// Two loopback addresses of one server; only those given a "ping" route answer.
class TwoLines : public ::testing::Test {
protected:
    QString firstUrl() const { return first.url(QStringLiteral("/")); }
    QString secondUrl() const { return second.url(QStringLiteral("/")); }

    // Both fake servers must stay declared above `server`: members are initialized in declaration
    // order, and its initializer asks them for their addresses.
    test::FakeHttpServer first;
    test::FakeHttpServer second;
    test::ServerWithLines server{{typedHost(first.url(QStringLiteral("/"))), typedHost(second.url(QStringLiteral("/")))}};
};

} // namespace

TEST_F(TwoLines, SwitchingToAnAnsweringAddressStoresTheNewOrder)
{
    second.route("GET", QStringLiteral("/ping"), FakeReply::text("ok"));
    const QList<HostInfo> reordered{typedHost(secondUrl()), typedHost(firstUrl())};
    // The caller passes the complete new order along with the target, and the target has to be in
    // that order.
    EXPECT_TRUE(test::awaitTask(switchAccessAddress(server.api(), reordered, typedHost(secondUrl()))));
    EXPECT_EQ(server.urls(), (QStringList{secondUrl(), firstUrl()}));
    // The index counts in the new order, where the second address now comes first.
    EXPECT_EQ(server.api().currentHostIndex, 0);
    EXPECT_EQ(server.api().baseUrl(), secondUrl());
    EXPECT_EQ(server.notices, QList<bool>{true});
    EXPECT_EQ(server.saves, 1);
    EXPECT_EQ(second.requestsTo(QStringLiteral("/ping")).size(), 1);

    // The address in use needs no check; the order is stored all the same.
    EXPECT_TRUE(test::awaitTask(
        switchAccessAddress(server.api(), {typedHost(firstUrl()), typedHost(secondUrl())}, typedHost(secondUrl()))));
    // Still one ping in total, so the second switch sent none. The target sits at index 1 of the
    // new order, and a notice goes out although the address itself did not change.
    EXPECT_EQ(second.requestsTo(QStringLiteral("/ping")).size(), 1);
    EXPECT_EQ(server.api().currentHostIndex, 1);
    EXPECT_EQ(server.notices, (QList<bool>{true, false}));
}

TEST_F(TwoLines, SwitchRefusals)
{
    // The address does not answer.
    EXPECT_FALSE(test::awaitTask(switchAccessAddress(server.api(), {typedHost(secondUrl())}, typedHost(secondUrl()))));
    // The address is not in the list.
    EXPECT_FALSE(test::awaitTask(switchAccessAddress(server.api(), {typedHost(firstUrl())}, typedHost(secondUrl()))));
    // An empty list is refused even for the address in use, which would need no check.
    EXPECT_FALSE(test::awaitTask(switchAccessAddress(server.api(), {}, typedHost(firstUrl()))));
    // Had the first call stored its one-address list before checking, `firstUrl()` would be
    // missing here.
    EXPECT_EQ(server.urls(), (QStringList{firstUrl(), secondUrl()}));
    EXPECT_EQ(server.api().currentHostIndex, 0);
    EXPECT_TRUE(server.notices.isEmpty());
    EXPECT_EQ(server.saves, 0);
}

TEST_F(TwoLines, AddressPageSwitchShowsProgressAndFailure)
{
    ToastCenter& toasts = ToastCenter::instance();
    // The toast center is one instance shared by the whole process, so toasts left by another test
    // would spoil the counts. It is cleared again at the end for the same reason.
    toasts.clear();
    ServerAddressOrderer page(server.device.get(), server.config->id(), server.bus);
    QStringList overlay;
    QObject::connect(&toasts, &ToastCenter::loadingChanged, [&] {
        // Writes down each overlay change in order: the message while it is visible, "closed" once
        // it has gone.
        overlay << (toasts.loadingVisible() ? toasts.loadingMessage() : QStringLiteral("closed"));
    });

    test::awaitTask(page.showConnectingProgress(secondUrl()));
    // The second address has no ping route yet, so the switch fails. The overlay must close all
    // the same, and one toast tells of the failure.
    EXPECT_EQ(overlay, (QStringList{msg::connecting.text(), QStringLiteral("closed")}));
    ASSERT_EQ(toasts.count(), 1);
    EXPECT_EQ(toasts.messageAt(0), msg::connectFailed.text());

    // The address in use: nothing to do.
    test::awaitTask(page.showConnectingProgress(firstUrl()));
    // Still the two entries from the failed switch: the overlay was never opened.
    EXPECT_EQ(overlay.size(), 2);

    // With the route in place the same call succeeds. The toast count stays at 1, so success adds
    // no message.
    second.route("GET", QStringLiteral("/ping"), FakeReply::text("ok"));
    test::awaitTask(page.showConnectingProgress(secondUrl()));
    EXPECT_EQ(server.api().baseUrl(), secondUrl());
    EXPECT_EQ(toasts.count(), 1);
    toasts.clear();
}

TEST(HostCheck, SendsTheKindsCheckAndWantsStatus200)
{
    test::LoggedLines log;
    test::FakeHttpServer station;
    // The caller hands over only the server's root address; the path and the `quickconnect`
    // parameter come from the check for this kind.
    station.route("GET", QStringLiteral("/webman/pingpong.cgi"), FakeReply::json(R"({"success": true})"));
    test::ServerWithLines server({typedHost(station.url(QStringLiteral("/")))}, MusicServerType::audioStation, true,
                                 true, createServerHttpClients({}, {}));
    const AccessLineCheck check = hostCheckOf(server.api());

    EXPECT_TRUE(test::awaitTask(testAccessAddress(check, station.url(QStringLiteral("/")), 0, std::nullopt)).ok);
    ASSERT_EQ(station.requests().size(), 1);
    EXPECT_EQ(station.requests().first().query.queryItemValue(QStringLiteral("quickconnect")), "true");

    // Only status 200 answers the check (Jellyfin has no reply check of its own).
    test::FakeHttpServer emptyAnswer;
    // 204 is a success status too, so this tells "exactly 200" apart from "any 2xx".
    emptyAnswer.route("GET", QStringLiteral("/System/Ping"), FakeReply::statusOnly(204));
    const QString other = emptyAnswer.url(QStringLiteral("/"));
    test::ServerWithLines jellyfin({typedHost(other)}, MusicServerType::jellyfin, true, true,
                                   createServerHttpClients({}, {}));
    EXPECT_FALSE(test::awaitTask(testAccessAddress(hostCheckOf(jellyfin.api()), other, 1, std::nullopt)).ok);
    EXPECT_EQ(emptyAnswer.requestsTo(QStringLiteral("/System/Ping")).size(), 1);
    EXPECT_TRUE(log.text().contains(QStringLiteral("host ") + other + QStringLiteral(" test error: HTTP status 204")));
}

namespace {

// A client whose re-login hands out a fresh Plex token.
class RenewingApi : public test::FakeServerApi {
public:
    using FakeServerApi::FakeServerApi;
    int renewals = 0;
    // The returned function keeps a plain `this`, so the client must outlive it.
    TokenRefresher tokenRefresher() override
    {
        return [this]() -> QCoro::Task<std::optional<AuthHeaders>> {
            ++renewals;
            co_return AuthHeaders{{QStringLiteral("X-Plex-Token"), QStringLiteral("fresh")}};
        };
    }
};

} // namespace

TEST(HostCheck, AnExpiredSessionIsRenewedAndTheCheckRepeated)
{
    test::FakeHttpServer plex;
    // Answers every path: 401 until the request carries the token that the renewal hands out.
    plex.setFallback([](const test::RecordedRequest& request) {
        return request.header("x-plex-token") == "fresh" ? FakeReply::xml("<MediaContainer/>")
                                                          : FakeReply::statusOnly(401);
    });
    const QString url = plex.url(QStringLiteral("/"));
    // Created without a client, so that the factory below can be put in place before the first
    // client is made.
    test::ServerWithLines server({typedHost(url)}, MusicServerType::plex, true, false);
    server.factories.set(MusicServerType::plex, [](ServerConfig& config, const ServerHttpClients& http) {
        return std::make_unique<RenewingApi>(config, http);
    });
    // The cast holds only because the factory registered just above builds a `RenewingApi` for
    // this kind.
    auto& api = static_cast<RenewingApi&>(serverApi(*server.config, server.factories, createServerHttpClients({}, {})));

    EXPECT_TRUE(test::awaitTask(testAccessAddress(hostCheckOf(api), url, 0, std::nullopt)).ok);
    EXPECT_EQ(api.renewals, 1);
    // The refused check and its repeat. A renewal without a repeat would leave one request, and a
    // repeat with the old token would get 401 again.
    ASSERT_EQ(plex.requests().size(), 2);
    EXPECT_EQ(plex.requests().last().header("x-plex-token"), "fresh");
    // Both calls must return the same object, so checks on one client share its renewal.
    EXPECT_EQ(api.sessionRenewal(), api.sessionRenewal()) << "one renewal per client";
}
