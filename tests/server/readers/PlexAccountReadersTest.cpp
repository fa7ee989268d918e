/*
 * These tests build small Plex XML replies in place and check the records read from them: the
 * signed-in user, resources with their connections, library sections, search matches and server
 * identity. The user reader takes the raw bytes and parses them itself, while the other XML
 * readers take the root element of an XmlReply that the test creates first. An absent attribute
 * generally gives a default, but a number that is present and malformed throws ReplyReadError. The
 * last test needs no XML and makes a host record from a plain address.
 */
#include "server/readers/PlexAccountReaders.h"
#include "server/records/HostInfo.h"

#include "FakeClock.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// An XML declaration is allowed only at the very start of a document, so this always goes in front
// of the root element.
const QByteArray kHead = R"(<?xml version="1.0" encoding="UTF-8"?>)";

} // namespace

TEST(PlexAccountReaders, ASparseSignInReplyTakesTheDefaults)
{
    test::ScopedFakeClock clock;
    // Only four attributes are given, so the id, country, locale and home sizes checked below are
    // all defaults. The fake clock above must already be running, since the missing expiry time is
    // taken from it.
    const PlexUser user = plexUserFromXml(kHead + R"(<user authToken="tok" joinedAt="1000000" twoFactorEnabled="1" home="true"/>)");
    EXPECT_EQ(user.id, 1);
    EXPECT_EQ(user.country, QStringLiteral("CN"));
    EXPECT_EQ(user.locale, QStringLiteral("zh"));
    EXPECT_EQ(user.homeSize, 1);
    EXPECT_EQ(user.maxHomeSize, 15);
    EXPECT_TRUE(user.twoFactorEnabled);
    EXPECT_FALSE(user.home) << "only \"1\" is true";
    EXPECT_FALSE(user.profile);
    EXPECT_EQ(user.rememberExpiresAt, clock->now()) << "an absent time stamp is now";

    const Json map = plexUserToJson(user);
    // The reply counts in seconds and the map in milliseconds: 1000000 times 1000 gives
    // 1000000000.
    EXPECT_EQ(map["joinedAt"], 1000000000);
    // Values that are missing are written as null under their key and not dropped, so even this
    // sparse user has all 27 keys.
    EXPECT_TRUE(map["profile"].is_null());
    EXPECT_TRUE(map["email"].is_null());
    EXPECT_EQ(map["authToken"], "tok");
    QStringList keys;
    for (auto it = map.begin(); it != map.end(); ++it)
        keys << QString::fromStdString(it.key());
    // The order of the keys is part of the result. A map sorted by name would put "authToken"
    // before "id", so it would fail here.
    EXPECT_EQ(keys.first(), QStringLiteral("id"));
    EXPECT_EQ(keys.last(), QStringLiteral("profile"));
    EXPECT_EQ(keys.size(), 27);
}

TEST(PlexAccountReaders, ProfileAndBadNumbers)
{
    // The unrelated element ahead of the profile makes sure that the reader looks for the child by
    // name and does not take the first one.
    const PlexUser user = plexUserFromXml(kHead + R"(<user id="7" homeSize="3"><other/><profile autoSelectAudio="1" defaultAudioLanguage="en"/></user>)");
    ASSERT_TRUE(user.profile);
    EXPECT_TRUE(user.profile->autoSelectAudio);
    EXPECT_EQ(user.profile->defaultAudioLanguage, QStringLiteral("en"));
    EXPECT_EQ(plexUserToJson(user)["profile"]["defaultAudioLanguage"], "en");

    // A missing id or home size takes its default, but one that is present and not a whole number
    // throws, so bad data is never replaced by a default.
    for (const char* bad : {R"(<user id="x"/>)", R"(<user maxHomeSize="1.5"/>)", R"(<user joinedAt="soon"/>)"})
        EXPECT_THROW(plexUserFromXml(kHead + bad), ReplyReadError) << bad;
    EXPECT_THROW(plexUserFromXml(QByteArray()), ReplyReadError);
}

TEST(PlexAccountReaders, ResourceWithItsConnections)
{
    const XmlReply reply(kHead + R"(<resource name="Den" provides="client,server" owned="1" relay="0" createdAt="2024-01-02T03:04:05Z" accessToken="t">)"
                                 R"(<connections><connection protocol="https" address="10.0.0.2" port="32400" uri="https://10-0-0-2.x.plex.direct:32400" local="1" relay="0" IPv6="0"/>)"
                                 R"(<connection protocol="https" address="relay.example" uri="https://r.plex.direct" local="0" relay="1"/></connections></resource>)");
    const PlexResource resource = plexResourceFromElement(reply.root());
    EXPECT_EQ(resource.name, QStringLiteral("Den"));
    EXPECT_TRUE(resource.provides.contains(QStringLiteral("server")));
    EXPECT_TRUE(resource.owned);
    // 1704164645 is 2024-01-02 03:04:05 UTC: midnight of that day is 1704153600, and 3 h 4 min 5 s
    // adds 11045.
    EXPECT_EQ(resource.createdAt.toSecsSinceEpoch(), 1704164645);
    ASSERT_EQ(resource.connections.size(), 2);
    // The result is put together from address and port; the "uri" attribute, which names another
    // host, is not used.
    EXPECT_EQ(resource.connections.at(0).httpUrl(), QStringLiteral("http://10.0.0.2:32400")) << "http even for https";
    EXPECT_TRUE(resource.connections.at(0).local);
    // The second connection has no port attribute and gets 0, whereas the port "x" below throws.
    EXPECT_EQ(resource.connections.at(1).port, 0);
    EXPECT_TRUE(resource.connections.at(1).relay);

    const XmlReply badPort(kHead + R"(<connection port="x"/>)");
    EXPECT_THROW(plexConnectionFromElement(badPort.root()), ReplyReadError);
    const XmlReply bare(kHead + R"(<resource name="Lone"/>)");
    // A resource without a connections element is valid and gives an empty list.
    EXPECT_TRUE(plexResourceFromElement(bare.root()).connections.isEmpty());
}

TEST(PlexAccountReaders, SectionsMatchesAndServerIdentity)
{
    const XmlReply section(kHead + R"(<Directory key="4" type="artist" title="Music" refreshing="1" scannedAt="1700000000"/>)");
    const MSSection read = sectionFromPlexDirectory(section.root());
    EXPECT_EQ(read.key, QStringLiteral("4"));
    EXPECT_TRUE(read.refreshing);
    EXPECT_EQ(read.scannedAt.toSecsSinceEpoch(), 1700000000);

    const XmlReply match(kHead + R"(<SearchResult guid="plex://artist/1" name="A"/>)");
    // The element has no score, so the last field is 0; a score that is not a number throws
    // instead.
    EXPECT_EQ(plexMatchFromElement(match.root()), (PlexMatch{QStringLiteral("plex://artist/1"), QStringLiteral("A"), 0}));
    const XmlReply badScore(kHead + R"(<SearchResult score="high"/>)");
    EXPECT_THROW(plexMatchFromElement(badScore.root()), ReplyReadError);

    const XmlReply root(kHead + R"(<MediaContainer machineIdentifier="m-1" version="1.40" allowSync="1" transcoderAudio="0" ownerFeatures="a,b"/>)");
    const PlexServerInfo info = plexServerInfoFromXml(root.root());
    EXPECT_EQ(info.machineIdentifier, QStringLiteral("m-1"));
    // The version stays text, as a number would lose the final zero of "1.40".
    EXPECT_EQ(info.version, QStringLiteral("1.40"));
    EXPECT_TRUE(info.allowSync);
    EXPECT_FALSE(info.transcoderAudio);
    EXPECT_EQ(info.ownerFeatures, (QStringList{"a", "b"}));
}

TEST(PlexAccountReaders, HostFromAnAddressIsServerSupplied)
{
    const HostInfo host = hostInfoFromUrl(QStringLiteral("https://a.plex.direct:32400/"));
    // The address is kept exactly as given, with its port and trailing slash.
    EXPECT_EQ(host.url, QStringLiteral("https://a.plex.direct:32400/"));
    EXPECT_FALSE(host.canModify);
    EXPECT_FALSE(host.cellularPreferred);
}
