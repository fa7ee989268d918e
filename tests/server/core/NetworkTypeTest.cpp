/*
 * Checks how several connectivity results are reduced to one network type, how the platform's
 * reachability and medium become such results, and how the chosen type reaches listeners. The
 * reduction and the platform mapping are plain functions tested by table. The other tests go
 * through the event bus and a current type kept outside the tests, so each one makes its own
 * report before comparing values.
 */
#include "server/core/addresses/ConnectivityWatch.h"
#include "server/core/addresses/NetworkType.h"

#include "ui/shell/bus/AppEventBus.h"

#include "EventLoop.h"

#include <gtest/gtest.h>

using namespace vantelo;
using N = NetworkType;

TEST(NetworkType, PrimaryTypeByPriority)
{
    struct Case {
        QList<N> results;
        N expected;
    };
    // In every two-entry row the winner stands second, so simply taking the first entry would
    // fail.
    const Case cases[] = {
        {{N::wifi, N::ethernet}, N::ethernet},
        {{N::mobile, N::wifi}, N::wifi},
        {{N::vpn, N::bluetooth}, N::bluetooth},
        {{N::vpn, N::mobile}, N::mobile},
        {{N::other, N::vpn}, N::vpn},
        {{N::none, N::other}, N::other},
        {{N::none}, N::none},
        {{}, N::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(primaryNetworkType(c.results), c.expected) << c.results.size();
}

TEST(NetworkType, ReportKeepsAndPublishesTheType)
{
    QList<N> seen;
    QObject context;
    eventsOfType<N>().listen(&context, [&](N type) { seen << type; });
    reportConnectivity({N::vpn, N::mobile});
    EXPECT_EQ(currentNetworkType(), N::mobile);
    reportConnectivity({N::wifi});
    // Events may arrive after the report returns, so the loop runs until both are in.
    ASSERT_TRUE(test::waitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (QList<N>{N::mobile, N::wifi}));
    EXPECT_EQ(currentNetworkType(), N::wifi);
}

TEST(NetworkType, PlatformInformationAsResults)
{
    using R = QNetworkInformation::Reachability;
    using M = QNetworkInformation::TransportMedium;
    struct Case {
        R reachability;
        M medium;
        N expected;
    };
    // Disconnected wins over the medium: WiFi still gives none there.
    const Case cases[] = {
        {R::Online, M::Ethernet, N::ethernet}, {R::Online, M::WiFi, N::wifi},
        {R::Site, M::Cellular, N::mobile},     {R::Local, M::Bluetooth, N::bluetooth},
        {R::Online, M::Unknown, N::other},     {R::Unknown, M::Unknown, N::other},
        {R::Disconnected, M::WiFi, N::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(connectivityResults(c.reachability, c.medium), QList<N>{c.expected}) << int(c.expected);
}

TEST(NetworkType, WatchingReportsAtOnce)
{
    QList<N> seen;
    QObject context;
    eventsOfType<N>().listen(&context, [&](N type) { seen << type; });
    // The listener must exist before the watch starts, or the first report could be missed.
    watchConnectivity();
    ASSERT_TRUE(test::waitUntil([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen.first(), currentNetworkType());
}
