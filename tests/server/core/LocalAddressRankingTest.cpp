#include "server/core/addresses/LocalAddressRanking.h"

#include <gtest/gtest.h>

using namespace vantelo;

TEST(OrderLocalAddresses, RanksAsTable)
{
    struct Case {
        QStringList addresses;
        std::optional<QString> preferred;
        QStringList expected;
    };
    const Case cases[] = {
        {{QStringLiteral("192.168.1.1"), QStringLiteral("10.0.0.5")}, QStringLiteral("192.168.1.20"),
         {QStringLiteral("192.168.1.20"), QStringLiteral("10.0.0.5"), QStringLiteral("192.168.1.1")}},
        // A preferred address that looks like a gateway loses its first place.
        {{QStringLiteral("10.0.0.5")}, QStringLiteral("192.168.1.1"),
         {QStringLiteral("10.0.0.5"), QStringLiteral("192.168.1.1")}},
        {{}, QStringLiteral("172.16.0.9"), {QStringLiteral("172.16.0.9")}},
        {{}, QStringLiteral("172.16.0.1"), {QStringLiteral("172.16.0.1")}},
        // Without a preferred address the list is only sorted (duplicates stay).
        {{QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.5"), QStringLiteral("10.0.0.5")}, std::nullopt,
         {QStringLiteral("10.0.0.5"), QStringLiteral("10.0.0.5"), QStringLiteral("10.0.0.1")}},
        // With one, each address appears once.
        {{QStringLiteral("10.0.0.5"), QStringLiteral("192.168.1.20"), QStringLiteral("10.0.0.5")},
         QStringLiteral("192.168.1.20"), {QStringLiteral("192.168.1.20"), QStringLiteral("10.0.0.5")}},
        // Only a last part of exactly "1" looks like a gateway.
        {{QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.11")}, std::nullopt,
         {QStringLiteral("10.0.0.11"), QStringLiteral("10.0.0.1")}},
    };
    for (const Case& c : cases) {
        const QStringList given = c.addresses;
        EXPECT_EQ(orderLocalAddresses(given, c.preferred), c.expected) << c.addresses.join(',').toStdString();
        EXPECT_EQ(given, c.addresses);
    }
}

TEST(OrderLocalAddresses, DeviceAddressesAreIPv4)
{
    EXPECT_TRUE(isIPv4Address(QHostAddress(QStringLiteral("192.168.1.4"))));
    EXPECT_FALSE(isIPv4Address(QHostAddress(QStringLiteral("fe80::1"))));
    const QStringList own = deviceIPv4Addresses();
    // Every machine has at least its loopback interface.
    EXPECT_TRUE(own.contains(QStringLiteral("127.0.0.1"))) << own.join(',').toStdString();
    for (const QString& address : own)
        EXPECT_TRUE(isIPv4Address(QHostAddress(address))) << address.toStdString();
}
