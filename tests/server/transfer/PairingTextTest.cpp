/*
 * Checks the text that hands an address, a port and a secret from one side of a transfer to the
 * other. One test writes such a text and reads it back, and the other runs a table of accepted and
 * refused spellings through the parser. The secret sits behind the # because HTTP clients do not
 * send that part of an address to the server.
 */
#include "server/transfer/PairingText.h"
#include "server/transfer/TransferKeys.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {
const QByteArray kPairingSecret(32, '\x5a');
}

TEST(PairingText, TheWrittenTextReadsBack)
{
    const QString text = pairingText(QHostAddress(QStringLiteral("192.168.1.23")), 40123, kPairingSecret);
    EXPECT_TRUE(text.startsWith(QStringLiteral("http://192.168.1.23:40123/#")));
    const std::optional<PairingTarget> target = parsePairingText(text);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->baseText(), QStringLiteral("http://192.168.1.23:40123"));
    EXPECT_EQ(target->port, 40123);
    EXPECT_EQ(target->secret, kPairingSecret);
    // The address used for requests must not carry the secret, and its first eight characters are
    // enough to notice it there.
    EXPECT_FALSE(target->baseUrl().toString().contains(secretText(kPairingSecret).left(8)));
}

TEST(PairingText, OnlyAnHttpLocalIpv4AddressWithPortAndSecretPasses)
{
    const QString secret = secretText(kPairingSecret);
    const struct {
        QString text;
        bool passes;
    } cases[] = {
        {"http://10.0.0.7:8080/#" + secret, true},
        {"HTTP://172.20.1.2:8080#" + secret.toLower(), true},
        {"http://169.254.3.4:1/#" + secret, true},
        {"http://127.0.0.1:65535/#" + secret, true},
        {" http://192.168.0.2:80/#" + secret + " ", true},
        {"http://localhost:8080/#" + secret, false},
        {"http://nas.local:8080/#" + secret, false},
        {"http://8.8.8.8:8080/#" + secret, false},
        {"http://172.32.0.1:8080/#" + secret, false},
        {"http://[::1]:8080/#" + secret, false},
        {"http://[fe80::1]:8080/#" + secret, false},
        {"http://evil.example/?10.0.0.1", false},
        {"http://evil.example/?10.0.0.1:80/#" + secret, false},
        {"http://user@10.0.0.1:80/#" + secret, false},
        {"http://10.0.0.1:80/path#" + secret, false},
        {"http://10.0.0.1:80/?q=1#" + secret, false},
        {"https://10.0.0.1:443/#" + secret, false},
        {"ftp://10.0.0.1:21/#" + secret, false},
        {"http://10.0.0.1/#" + secret, false},
        {"http://10.0.0.1:0/#" + secret, false},
        {"http://10.0.0.1:70000/#" + secret, false},
        {"http://10.0.0.256:80/#" + secret, false},
        {"http://010.0.0.1:80/#" + secret, false},
        {"http://10.0.0.1:80/", false},
        {"http://10.0.0.1:80/#" + secret.left(20), false},
        {"http://10.0.0.1:80/#" + secret + "AAAA", false},
        {QStringLiteral("http://１０.0.0.1:80/#") + secret, false},
        {QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsePairingText(c.text).has_value(), c.passes) << c.text.toStdString();
}
