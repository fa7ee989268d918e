/*
 * Pins down which of a device's addresses are offered and in what order. The first test hands
 * plain strings to the ordering function, and the second goes through a fixed network, so that
 * picking the addresses and ordering them are checked together.
 */
#include "server/transfer/LocalAddresses.h"

#include "core/platform/NetworkInformation.h"

#include "FixedNetwork.h"

#include <gtest/gtest.h>

using namespace vantelo;

TEST(LocalAddresses, OrderFollowsTheWifiAddressAndTheRouterLikeEnding)
{
    const struct {
        const char* name;
        std::optional<QString> wifi;
        QStringList interfaces;
        QStringList expected;
    } cases[] = {
        {"no Wi-Fi: routers last, order kept", std::nullopt,
         {"192.168.1.1", "10.0.0.5", "172.17.0.1", "10.0.0.6"},
         {"10.0.0.5", "10.0.0.6", "192.168.1.1", "172.17.0.1"}},
        {"Wi-Fi among the interfaces: only it", QStringLiteral("192.168.1.20"),
         {"10.0.0.5", "192.168.1.20"}, {"192.168.1.20"}},
        {"Wi-Fi apart: first, repeats dropped", QStringLiteral("192.168.1.20"),
         {"10.0.0.1", "10.0.0.5", "10.0.0.5"}, {"192.168.1.20", "10.0.0.5", "10.0.0.1"}},
        {"Wi-Fi ending in .1 is not preferred", QStringLiteral("192.168.1.1"),
         {"10.0.0.5", "10.0.0.9"}, {"10.0.0.5", "10.0.0.9", "192.168.1.1"}},
        {"nothing at all", std::nullopt, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orderLocalAddresses(c.wifi, c.interfaces), c.expected) << c.name;
}

TEST(LocalAddresses, OnlyLocalIpv4AddressesAreOffered)
{
    const test::FixedNetwork network({ConnectivityResult::wifi}, {
        {QStringLiteral("eth0"),
         {QHostAddress(QStringLiteral("203.0.113.9")), QHostAddress(QStringLiteral("10.1.1.1")),
          QHostAddress(QStringLiteral("fe80::1"))},
         ConnectivityResult::ethernet},
        {QStringLiteral("wlan0"), {QHostAddress(QStringLiteral("192.168.5.40"))}, ConnectivityResult::wifi},
    });
    EXPECT_EQ(collectNetworkState(network), QStringList{QStringLiteral("192.168.5.40")});
    // Wi-Fi is reported as connected but no interface of that kind exists, so the wired addresses
    // are used, with the .1 ending last.
    const test::FixedNetwork wired({ConnectivityResult::wifi}, {
        {QStringLiteral("eth0"), {QHostAddress(QStringLiteral("10.1.1.1")), QHostAddress(QStringLiteral("10.1.1.8"))},
         ConnectivityResult::ethernet},
    });
    EXPECT_EQ(collectNetworkState(wired), (QStringList{QStringLiteral("10.1.1.8"), QStringLiteral("10.1.1.1")}));
}
