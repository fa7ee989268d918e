/*
 * Checks how a directory reply in JSON is turned into server addresses, and in which order those
 * addresses are offered as candidates. Most cases start from one complete connected reply and
 * change single parts of it, so a differing result can be traced to that change. A reply counts as
 * connected only with both the state and an "env" part; otherwise nothing but the first site to
 * ask next is read. Missing optional parts leave an address out or bring in a default port, while
 * parts of the wrong shape make the parser throw.
 */
#include "server/core/quickconnect/QuickConnectServerInfo.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// A connected reply as the directory sends it, trimmed to what is read.
Json connectedReply()
{
    // The values are chosen to tell sources apart: the service port 5010 differs from the defaults
    // 5000 and 5001, and the IPv6 entry to be used stands second, after one with another
    // addr_type.
    return Json::parse(R"({
        "command": "get_server_info", "errno": 0,
        "env": {"control_host": "control.qc.example", "relay_region": "eu"},
        "server": {
            "ds_state": "CONNECTED",
            "external": {"ip": "203.0.113.7", "ipv6": "::"},
            "interface": [
                {"ip": "192.168.1.20", "name": "eth0",
                 "ipv6": [{"addr_type": 1, "address": "2001:db8::aa"}, {"addr_type": 0, "address": "2001:db8::20"}]},
                {"ip": "10.0.0.20", "name": "eth1"}
            ]
        },
        "service": {"port": 5010, "relay_ip": "198.51.100.4", "relay_port": 40123},
        "sites": ["ignored.qc.example"]
    })");
}

} // namespace

TEST(QuickConnectServerInfo, ConnectedReplyGivesEveryAddress)
{
    const QuickConnectServerInfo info = quickConnectServerInfoFromJson(connectedReply());
    EXPECT_EQ(info.lanUrl, QStringLiteral("http://192.168.1.20:5010/"));
    EXPECT_EQ(info.wanUrl, QStringLiteral("http://203.0.113.7:5010/"));
    // The secure address ignores the service port 5010 and uses 5001.
    EXPECT_EQ(info.wanHttpsUrl, QStringLiteral("https://203.0.113.7:5001/"));
    // The entry with addr_type 0 is taken, not the first in the list, and the address is put in
    // brackets so that its colons are not read as a port separator.
    EXPECT_EQ(info.ipv6Url, QStringLiteral("http://[2001:db8::20]:5010/"));
    // Both relay addresses share the relay's own port; only the scheme differs.
    EXPECT_EQ(info.relayUrl, QStringLiteral("http://198.51.100.4:40123/"));
    EXPECT_EQ(info.relayHttpsUrl, QStringLiteral("https://198.51.100.4:40123/"));
    EXPECT_EQ(info.controlHost, QStringLiteral("control.qc.example"));
    // A connected reply is taken as it is, whatever its sites list holds.
    EXPECT_EQ(info.site, std::nullopt);

    // Secure comes before plain for WAN, IPv6 and relay, while the LAN has only a plain entry. The
    // secure IPv6 address is made from the plain one by changing the scheme and using port 5001.
    EXPECT_EQ(quickConnectCandidateUrls(info),
              (QStringList{QStringLiteral("http://192.168.1.20:5010/"), QStringLiteral("https://203.0.113.7:5001/"),
                           QStringLiteral("http://203.0.113.7:5010/"), QStringLiteral("https://[2001:db8::20]:5001/"),
                           QStringLiteral("http://[2001:db8::20]:5010/"), QStringLiteral("https://198.51.100.4:40123/"),
                           QStringLiteral("http://198.51.100.4:40123/")}));
}

TEST(QuickConnectServerInfo, DefaultsAndMissingParts)
{
    Json reply = connectedReply();
    reply["service"].erase("port");
    reply["service"].erase("relay_ip");
    // No entry with addr_type 0 is left, so there is no IPv6 address; the link-local one is not
    // used in its place.
    reply["server"]["interface"][0]["ipv6"] = Json::parse(R"([{"addr_type": 32, "address": "fe80::1"}])");
    QuickConnectServerInfo info = quickConnectServerInfoFromJson(reply);
    EXPECT_EQ(info.lanUrl, QStringLiteral("http://192.168.1.20:5000/"));
    EXPECT_EQ(info.wanUrl, QStringLiteral("http://203.0.113.7:5000/"));
    EXPECT_EQ(info.ipv6Url, std::nullopt);
    EXPECT_EQ(info.relayUrl, std::nullopt);
    EXPECT_EQ(quickConnectCandidateUrls(info),
              (QStringList{QStringLiteral("http://192.168.1.20:5000/"), QStringLiteral("https://203.0.113.7:5001/"),
                           QStringLiteral("http://203.0.113.7:5000/")}));

    // A relay without a port cannot be reached: no relay address at all
    // (rather than one on port "null").
    reply = connectedReply();
    reply["service"].erase("relay_port");
    info = quickConnectServerInfoFromJson(reply);
    EXPECT_EQ(info.relayUrl, std::nullopt);
    EXPECT_EQ(info.relayHttpsUrl, std::nullopt);
    for (const QString& url : quickConnectCandidateUrls(info))
        EXPECT_FALSE(url.contains(QStringLiteral("null"))) << url.toStdString();

    // A port written as text is used as written.
    reply["service"]["relay_port"] = "40123";
    EXPECT_EQ(quickConnectServerInfoFromJson(reply).relayUrl, QStringLiteral("http://198.51.100.4:40123/"));

    // The shorter reply form keeps the IPv6 list on the server and the state on the service.
    reply = connectedReply();
    // The list is copied before the original is erased; in the other order, operator[] would only
    // find a missing key and insert null.
    reply["server"]["ipv6"] = reply["server"]["interface"][0]["ipv6"];
    reply["server"]["interface"][0].erase("ipv6");
    reply["service"]["ds_state"] = reply["server"]["ds_state"];
    reply["server"].erase("ds_state");
    info = quickConnectServerInfoFromJson(reply);
    EXPECT_EQ(info.ipv6Url, QStringLiteral("http://[2001:db8::20]:5010/"));
    EXPECT_EQ(info.lanUrl, QStringLiteral("http://192.168.1.20:5010/"));
}

TEST(QuickConnectServerInfo, ReplyThatIsNotConnected)
{
    Json reply = connectedReply();
    reply["server"]["ds_state"] = "DISCONNECTED";
    // Only the first site is taken; the second is not kept anywhere.
    reply["sites"] = Json::parse(R"(["site-b.qc.example", "site-c.qc.example"])");
    QuickConnectServerInfo info = quickConnectServerInfoFromJson(reply);
    EXPECT_EQ(info.site, QStringLiteral("site-b.qc.example"));
    EXPECT_TRUE(info.lanUrl.isEmpty());
    EXPECT_TRUE(info.wanUrl.isEmpty());
    EXPECT_TRUE(info.controlHost.isEmpty());
    EXPECT_EQ(info.relayUrl, std::nullopt);
    // The two fixed entries are listed even when empty.
    EXPECT_EQ(quickConnectCandidateUrls(info), (QStringList{QString(), QString()}));

    // Only the site list of a reply without "env" counts.
    info = quickConnectServerInfoFromJson(Json::parse(R"({"errno": 4, "sites": []})"));
    EXPECT_EQ(info.site, std::nullopt);
    EXPECT_TRUE(info.lanUrl.isEmpty());
    // Connected by its state but without "env", so it is handled as not connected and its site is
    // followed.
    info = quickConnectServerInfoFromJson(Json::parse(R"({"server": {"ds_state": "CONNECTED"}, "sites": ["x.example"]})"));
    EXPECT_EQ(info.site, QStringLiteral("x.example"));
    // A null first entry means no site; the search does not move on to "y.example".
    info = quickConnectServerInfoFromJson(Json::parse(R"({"sites": [null, "y.example"]})"));
    EXPECT_EQ(info.site, std::nullopt);
}

TEST(QuickConnectServerInfo, MalformedRepliesFail)
{
    // Each case changes a fresh copy, so it holds exactly one defect and no defect hides another.
    const auto broken = [](auto&& change) {
        Json reply = connectedReply();
        change(reply);
        return reply;
    };
    // Some of these lie close to accepted input: a number in the site list throws where null does
    // not, and an empty interface list throws because the LAN address needs a first interface with
    // an "ip".
    const Json cases[] = {
        broken([](Json& r) { r["server"].erase("external"); }),
        broken([](Json& r) { r["server"]["interface"] = Json::array(); }),
        broken([](Json& r) { r["server"]["interface"][0].erase("ip"); }),
        broken([](Json& r) { r["service"]["port"] = "5000"; }),
        broken([](Json& r) { r["server"]["external"]["ip"] = 7; }),
        broken([](Json& r) { r["env"]["control_host"] = Json::array(); }),
        Json::parse(R"({"sites": "x.example"})"),
        Json::parse(R"({"sites": [7]})"),
        Json::array(),
    };
    // Only the fact of throwing is fixed, not the exception's type.
    for (const Json& reply : cases)
        EXPECT_ANY_THROW(quickConnectServerInfoFromJson(reply)) << reply.dump();
}
