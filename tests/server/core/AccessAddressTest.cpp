/*
 * Checks how typed server addresses become URLs and how hosts are sorted into local and remote.
 * normalizeServerAddress() turns one input into an ordered list of URLs to try, which depends on
 * the server kind, while accessAddressFromInput() produces a single stored text and logs it. The
 * locality functions classify a bare host or a full address. The tests are independent of each
 * other and compare literal inputs with literal results.
 */
#include "server/core/addresses/AccessAddress.h"
#include "server/core/addresses/AddressLocality.h"

#include "LoggedLines.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Compares as text so that ports, paths and letter case are visible in the result and in a failure
// message.
QStringList candidateTexts(const QList<QUrl>& urls)
{
    QStringList result;
    for (const QUrl& url : urls)
        result << url.toString();
    return result;
}

} // namespace

TEST(NormalizeServerAddress, CandidatesPerKindAsTable)
{
    struct Case {
        MusicServerType kind;
        QString input;
        QStringList expected;
    };
    const Case cases[] = {
        {MusicServerType::subsonic, QStringLiteral("192.168.1.10"),
         {QStringLiteral("http://192.168.1.10"), QStringLiteral("http://192.168.1.10:4040"),
          QStringLiteral("https://192.168.1.10")}},
        {MusicServerType::navidrome, QStringLiteral("192.168.1.5"),
         {QStringLiteral("http://192.168.1.5"), QStringLiteral("http://192.168.1.5:4533"),
          QStringLiteral("https://192.168.1.5")}},
        // Default-port candidates keep the path: reverse-proxied servers live under one.
        {MusicServerType::jellyfin, QStringLiteral("192.168.1.20/music?x=1"),
         {QStringLiteral("http://192.168.1.20/music?x=1"), QStringLiteral("http://192.168.1.20:8096/music?x=1"),
          QStringLiteral("https://192.168.1.20/music?x=1"), QStringLiteral("https://192.168.1.20:8920/music?x=1")}},
        {MusicServerType::subsonic, QStringLiteral("host.example/music/"),
         {QStringLiteral("http://host.example/music/"), QStringLiteral("http://host.example:4040/music/"),
          QStringLiteral("https://host.example/music/")}},
        {MusicServerType::emby, QStringLiteral("media.example.org"),
         {QStringLiteral("http://media.example.org"), QStringLiteral("http://media.example.org:8096"),
          QStringLiteral("https://media.example.org"), QStringLiteral("https://media.example.org:8920")}},
        {MusicServerType::audioStation, QStringLiteral("nas.lan"),
         {QStringLiteral("http://nas.lan"), QStringLiteral("http://nas.lan:5000"), QStringLiteral("https://nas.lan"),
          QStringLiteral("https://nas.lan:5001")}},
        {MusicServerType::plex, QStringLiteral("[fe80::1]"),
         {QStringLiteral("http://[fe80::1]"), QStringLiteral("http://[fe80::1]:32400"),
          QStringLiteral("https://[fe80::1]"), QStringLiteral("https://[fe80::1]:8443")}},
        // A given scheme or port is taken as it is.
        {MusicServerType::emby, QStringLiteral("https://192.168.1.30:8920/"), {QStringLiteral("https://192.168.1.30:8920/")}},
        {MusicServerType::subsonic, QStringLiteral("http://192.168.1.10:8080"), {QStringLiteral("http://192.168.1.10:8080")}},
        {MusicServerType::navidrome, QStringLiteral("http://192.168.1.10:80"), {QStringLiteral("http://192.168.1.10:80")}},
        {MusicServerType::navidrome, QStringLiteral("192.168.1.10:4533"),
         {QStringLiteral("http://192.168.1.10:4533"), QStringLiteral("https://192.168.1.10:4533")}},
        // The scheme is recognised in any letter case; a host that merely starts
        // with the letters "http" has none.
        {MusicServerType::subsonic, QStringLiteral("HTTPS://Music.Example"),
         {QStringLiteral("https://music.example")}},
        {MusicServerType::navidrome, QStringLiteral("httpd.lan"),
         {QStringLiteral("http://httpd.lan"), QStringLiteral("http://httpd.lan:4533"), QStringLiteral("https://httpd.lan")}},
        // Other schemes and empty or broken input give no candidate.
        {MusicServerType::subsonic, QStringLiteral("ftp://x"), {}},
        {MusicServerType::subsonic, QString(), {}},
        {MusicServerType::subsonic, QStringLiteral("host:notaport"), {}},
    };
    for (const Case& c : cases) {
        // Kind and input are both printed, since several rows share a kind.
        EXPECT_EQ(candidateTexts(normalizeServerAddress(c.input, c.kind)), c.expected)
            << serverTypeName(c.kind).toStdString() << " " << c.input.toStdString();
    }
}

TEST(AccessAddressFromInput, StoredFormAndLogLine)
{
    // Must exist before the conversions run, as the log line checked at the end is written during
    // them.
    test::LoggedLines log;
    struct Case {
        QString input;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("192.168.1.10:4533"), QStringLiteral("http://192.168.1.10:4533/")},
        {QStringLiteral("https://nas.example/"), QStringLiteral("https://nas.example/")},
        {QStringLiteral("HTTP://nas.example"), QStringLiteral("HTTP://nas.example/")},
        {QStringLiteral("httpd.lan"), QStringLiteral("http://httpd.lan/")},
        // Nothing else is checked.
        {QStringLiteral("my host:99999"), QStringLiteral("http://my host:99999/")},
        {QString(), QStringLiteral("http://")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accessAddressFromInput(c.input), c.expected) << c.input.toStdString();
    // The logged address is the stored form, with scheme and closing slash, not the text that was
    // typed.
    EXPECT_TRUE(log.text().contains(QStringLiteral("组装访问地址：http://192.168.1.10:4533/")));
}

TEST(AddressLocality, LocalHostsAndPlainRemoteAddresses)
{
    // Covers private, loopback and link-local addresses in IPv4 and IPv6, with or without
    // brackets, a private IPv4 address mapped into IPv6, and the names localhost and nas.local.
    for (const char* host : {"192.168.1.2", "10.1.2.3", "172.16.0.9", "127.0.0.1", "169.254.3.4", "::1", "[fe80::1]",
                             "fd12::5", "::ffff:192.168.0.7", "localhost", "nas.local"})
        EXPECT_TRUE(isLocalNetworkHost(QString::fromLatin1(host))) << host;
    for (const char* host : {"203.0.113.5", "172.32.0.1", "2001:db8::1", "nas.example.com", "100.64.0.1"})
        EXPECT_FALSE(isLocalNetworkHost(QString::fromLatin1(host))) << host;

    EXPECT_TRUE(isPlainRemoteAddress(QStringLiteral("http://203.0.113.5:5000/")));
    EXPECT_TRUE(isPlainRemoteAddress(QStringLiteral("HTTP://[2001:db8::1]:5000/")));
    EXPECT_FALSE(isPlainRemoteAddress(QStringLiteral("https://203.0.113.5:5001/")));
    EXPECT_FALSE(isPlainRemoteAddress(QStringLiteral("http://192.168.1.2:5000/")));
}
