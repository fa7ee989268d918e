/*
 * Checks how server and device records are written to JSON and read back, including older layouts
 * and malformed input. A ClientDevice holds ServerConfig records, which in turn hold credentials,
 * hosts, sections and Plex resources, and reading rebuilds the links from credential to record and
 * from record to device. Missing optional values get defaults, while a missing required value ends
 * the read with SettingsReadError. The last tests cover ownership: a record belongs to one device
 * at a time, and is free again once that device is gone.
 */
#include "model/records/ModelDates.h"
#include "server/records/ClientDevice.h"
#include "server/records/HostInfo.h"
#include "server/records/MSSection.h"
#include "server/records/MusicServerInfo.h"
#include "server/records/PlexResource.h"
#include "server/records/ServerConfig.h"
#include "server/records/ServerCredentials.h"

#include "FakeClock.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

Json parse(const char* text) { return Json::parse(text); }

// Returns the keys in iteration order. The expected lists are not alphabetical, so this relies on
// Json keeping the order in which keys were written.
std::vector<std::string> keysOf(const Json& json)
{
    std::vector<std::string> keys;
    for (const auto& item : json.items())
        keys.push_back(item.key());
    return keys;
}

// Fills each field, so one that is lost in writing or reading shows up. The user name also goes
// into the password and the Navidrome token, which keeps two users' credentials apart.
ServerCredentials fullCredentials(const QString& user)
{
    ServerCredentials c;
    c.username = user;
    c.password = QStringLiteral("pw-") + user;
    c.useLegacyAuth = true;
    c.qcId = QStringLiteral("qc");
    c.otpCode = QStringLiteral("123456");
    c.userId = QStringLiteral("uid");
    c.token = QStringLiteral("tok");
    c.cookies = QStringLiteral("id=1;");
    c.avatar = QStringLiteral("http://127.0.0.1/a.png");
    c.navidromeToken = NavidromeToken{"nid", true, "Name", "salt", "stok", "bearer", user};
    c.audioStationToken = AudioStationToken{QStringLiteral("sid"), QStringLiteral("did")};
    return c;
}

// A complete resource, which another test cuts down by erasing keys. The flags mix true and false,
// so a reader that sets them all to one value is caught.
PlexResource sampleResource()
{
    PlexResource r;
    r.accessToken = QStringLiteral("at");
    r.relay = true;
    r.owned = true;
    r.clientIdentifier = QStringLiteral("cid");
    r.name = QStringLiteral("Home");
    r.sourceTitle = QStringLiteral("me");
    r.provides = QStringLiteral("server");
    r.createdAt = QDateTime::fromMSecsSinceEpoch(1700000000000);
    r.device = QStringLiteral("PC");
    r.product = QStringLiteral("Plex Media Server");
    r.productVersion = QStringLiteral("1.40");
    r.platform = QStringLiteral("Linux");
    r.platformVersion = QStringLiteral("6");
    r.httpsRequired = false;
    r.lastSeenAt = QDateTime::fromMSecsSinceEpoch(1700000001000);
    r.ownerId = QStringLiteral("o");
    r.home = true;
    r.presence = true;
    r.dnsRebindingProtection = false;
    r.natLoopbackSupported = true;
    r.publicAddressMatches = true;
    r.connections = {PlexConnection{QStringLiteral("http"), QStringLiteral("127.0.0.1"), 32400,
                                    QStringLiteral("http://127.0.0.1:32400"), true, false, false}};
    return r;
}

} // namespace

TEST(ServerRecordsJson, ServerConfigRoundTripKeepsEveryFieldAndKeyOrder)
{
    NewServerConfigOptions options;
    options.id = QStringLiteral("42");
    options.nickname = QStringLiteral("Home");
    options.directMode = true;
    options.plexResources = QList<PlexResource>{sampleResource()};
    options.selectedPlexResourceName = QStringLiteral("Home");
    options.sections = QList<MSSection>{
        MSSection{"1", "artist", "Music", false, QDateTime::fromMSecsSinceEpoch(1700000002000)}};
    options.selectedSectionKey = QStringLiteral("1");
    options.info = MusicServerInfo{"ok", "plex", "1.40.1", "1.16.1",
                                   ScanStatus{true, 12, 3, QDateTime::fromMSecsSinceEpoch(1700000003000)}};
    const auto config = newServerConfig(
        {fullCredentials("alice"), fullCredentials("bob")},
        {HostInfo{"http://127.0.0.1:32400/", true, true, AudioQuality::high}, HostInfo{"http://10.0.0.2/", false, false, std::nullopt}},
        MusicServerType::plex, options);

    const Json json = serverConfigToJson(*config);
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"id", "directMode", "nickname", "serverType", "hosts",
                                                        "credentials", "selectedPlexResourceName", "plexResources",
                                                        "sections", "selectedSectionKey", "username", "info"}));
    EXPECT_EQ(keysOf(json["credentials"][0]),
              (std::vector<std::string>{"username", "password", "qcId", "userId", "otpCode", "token", "cookies",
                                        "avatar", "navidromeToken", "audioStationToken", "useLegacyAuth"}));
    EXPECT_EQ(keysOf(json["credentials"][0]["navidromeToken"]),
              (std::vector<std::string>{"id", "isAdmin", "name", "subsonicSalt", "subsonicToken", "token", "username"}));
    EXPECT_EQ(keysOf(json["info"]), (std::vector<std::string>{"status", "version", "type", "serverVersion", "scanStatus"}));
    EXPECT_EQ(keysOf(json["info"]["scanStatus"]), (std::vector<std::string>{"scanning", "count", "folderCount", "lastScan"}));
    EXPECT_EQ(keysOf(json["hosts"][0]), (std::vector<std::string>{"url", "canModify", "cellularPreferred", "audioQuality"}));
    // Enums are stored as their numbers, 5 for plex and 1 for high quality. Renumbering the
    // enumerators would change the meaning of records already stored.
    EXPECT_EQ(json["serverType"], 5);
    EXPECT_EQ(json["hosts"][0]["audioQuality"], 1);
    // An unset quality is written as null, not left out.
    EXPECT_TRUE(json["hosts"][1]["audioQuality"].is_null());
    // The options name no user, so the first credential's user becomes the current one.
    EXPECT_EQ(json["username"], "alice");
    // Kept: a server that refused the token form is addressed in the password form from the start.
    EXPECT_TRUE(json["credentials"][0].value("useLegacyAuth", false));

    const auto back = serverConfigFromJson(json);
    // Comparing the JSON covers the written fields in one step; the checks below add what JSON
    // cannot show, such as the owner pointer.
    EXPECT_EQ(serverConfigToJson(*back), json);
    EXPECT_TRUE(currentCredentials(*back)->useLegacyAuth);
    // Credentials carry a pointer to their record, which must lead to the new record and not to
    // the one that was written.
    EXPECT_EQ(currentCredentials(*back)->server(), back.get());
    EXPECT_EQ(back->plexResources->first(), sampleResource());
    EXPECT_EQ(back->plexResources->first().connections.first().httpUrl(), QStringLiteral("http://127.0.0.1:32400"));
}

TEST(ServerRecordsJson, ServerConfigReadingRules)
{
    // Has to be installed before the reads, since a record without an id takes one from the clock.
    test::ScopedFakeClock clock;
    // Legacy hosts: a bare text is a server-supplied address; a map with only
    // "url" is one the user typed.
    auto config = serverConfigFromJson(parse(R"({"hosts": ["http://a/", {"url": "http://b/"}], "username": "u"})"));
    ASSERT_EQ(config->hosts.size(), 2);
    EXPECT_EQ(config->hosts[0].url, "http://a/");
    EXPECT_FALSE(config->hosts[0].canModify);
    EXPECT_FALSE(config->hosts[0].cellularPreferred);
    EXPECT_TRUE(config->hosts[1].canModify);
    EXPECT_FALSE(config->hosts[1].cellularPreferred);
    EXPECT_FALSE(config->hosts[1].audioQuality);
    // No "serverType": Subsonic; no "directMode": false.
    EXPECT_EQ(config->serverType, MusicServerType::subsonic);
    EXPECT_FALSE(config->directMode);

    // A record without an id gets one from the clock; writing it stores that id.
    // (Ids never repeat within a run, so an earlier test may have pushed them
    // past the fake clock's time.)
    const qint64 now = clock.clock.now().toMSecsSinceEpoch();
    // Two reads in a row under the fake clock, so the time alone could not tell the two ids apart.
    auto first = serverConfigFromJson(parse(R"({"username": "u"})"));
    auto second = serverConfigFromJson(parse(R"({"username": "u"})"));
    // toLongLong gives 0 for text that is not a number, so this also checks that the id is
    // numeric.
    EXPECT_GE(first->id().toLongLong(), now);
    EXPECT_NE(second->id(), first->id()) << "two records read in one millisecond must not share an id";
    EXPECT_EQ(serverConfigToJson(*first)["id"], first->id().toStdString());

    // The earlier Plex-specific keys win over the current ones.
    config = serverConfigFromJson(parse(R"({"username": "u", "serverType": 5,
        "plexSections": [{"key": "p", "type": "artist", "title": "P", "refreshing": false, "scannedAt": 0}],
        "sections": [{"key": "s", "type": "artist", "title": "S", "refreshing": false, "scannedAt": 0}],
        "selectedPlexSectionKey": "p", "selectedSectionKey": "s"})"));
    EXPECT_EQ(config->sections->first().key, "p");
    EXPECT_EQ(config->selectedSectionKey, "p");
    // A null Plex key counts as absent, so the reader goes on to the current key.
    config = serverConfigFromJson(parse(R"({"username": "u", "plexSections": null, "sections": [],
        "selectedPlexSectionKey": null, "selectedSectionKey": "s"})"));
    // An empty list stays a list: the optional holds a value, which differs from having no
    // sections stored.
    EXPECT_TRUE(config->sections && config->sections->isEmpty());
    EXPECT_EQ(config->selectedSectionKey, "s");

    // Credentials as written (a list) and as a map keyed by user name.
    config = serverConfigFromJson(parse(R"({"credentials": [{"username": "a"}, {"username": "b", "password": "x"}]})"));
    EXPECT_EQ(config->username(), "a") << "the first credential's user is current";
    EXPECT_EQ(config->credentials().size(), 2u);
    // In the map form the entries hold no user name; it comes from the key. Order is kept too: a
    // stays in front although b is current.
    config = serverConfigFromJson(parse(R"({"username": "b", "credentials": {"a": {"password": "1"}, "b": {"password": "2"}}})"));
    ASSERT_NE(currentCredentials(*config), nullptr);
    EXPECT_EQ(currentCredentials(*config)->password, "2");
    EXPECT_EQ(config->credentials().front().username, "a");
    // A later credential with the same user replaces the earlier one in place.
    config = serverConfigFromJson(parse(R"({"credentials": [{"username": "a", "password": "1"}, {"username": "c"}, {"username": "a", "password": "2"}]})"));
    // Three entries a, c, a give two: a with password 2 in first place, then c.
    ASSERT_EQ(config->credentials().size(), 2u);
    EXPECT_EQ(config->credentials().front().password, "2");
}

TEST(ServerRecordsJson, MalformedRecordsFailTheRead)
{
    // Type 5 is accepted in other tests here, while 6 and -1 are out of range; the text "1" and
    // the form 1.0 fail because an integer is required. The section differs from the readable ones
    // above by its missing scannedAt, and an Audio Station token without sid fails although one
    // without did is fine.
    const char* failing[] = {
        R"({"username": "u", "serverType": 6})",
        R"({"username": "u", "serverType": -1})",
        R"({"username": "u", "serverType": "1"})",
        R"({"username": "u", "serverType": 1.0})",
        R"({})",                                    // neither credentials nor username: "No element"
        R"({"username": 7})",
        R"({"username": "u", "directMode": "yes"})",
        R"({"username": "u", "hosts": [3]})",
        R"({"username": "u", "hosts": [{"canModify": true}]})",
        R"({"username": "u", "hosts": [{"url": "http://a/", "audioQuality": 6}]})",
        R"({"username": "u", "sections": [{"key": "1", "type": "t", "title": "x", "refreshing": false}]})",
        R"({"username": "u", "plexResources": [{"accessToken": "a"}]})",
        R"({"credentials": [{"username": "u", "navidromeToken": {"id": "x"}}]})",
        R"({"credentials": [{"username": "u", "audioStationToken": {"did": "x"}}]})",
        R"({"credentials": [{"username": "u", "useLegacyAuth": "yes"}]})",
        R"({"username": "u", "info": {"scanStatus": {"count": 1}}})",
        R"([1, 2])",
    };
    for (const char* text : failing)
        EXPECT_THROW(serverConfigFromJson(parse(text)), SettingsReadError) << text;
}

TEST(ServerRecordsJson, SmallRecordsReadTheirDefaults)
{
    // A Plex resource without "connections" has none; without "name" it fails.
    Json resource = plexResourceToJson(sampleResource());
    resource.erase("connections");
    EXPECT_TRUE(plexResourceFromJson(resource).connections.isEmpty());
    // The read just above succeeded, so the failure can only come from the missing name.
    resource.erase("name");
    EXPECT_THROW(plexResourceFromJson(resource), SettingsReadError);

    // "lastScan" as an ISO text with a UTC designator and as milliseconds read
    // equal; a bool reads as none; "folderCount" missing gives 0.
    const ScanStatus fromText = scanStatusFromJson(parse(R"({"scanning": false, "lastScan": "2024-03-09T10:00:00Z"})"));
    // 1709978400000 ms is 2024-03-09 10:00 UTC, the same instant as the text above.
    const ScanStatus fromMillis = scanStatusFromJson(parse(R"({"scanning": false, "lastScan": 1709978400000})"));
    ASSERT_TRUE(fromText.lastScan && fromMillis.lastScan);
    EXPECT_EQ(*fromText.lastScan, *fromMillis.lastScan);
    EXPECT_FALSE(isUtc(*fromText.lastScan)) << "read as local time";
    EXPECT_EQ(fromText.folderCount, 0);
    // A wrong type or an unreadable text for the last scan gives none and does not fail the
    // record, unlike a wrong type in directMode or username.
    EXPECT_FALSE(scanStatusFromJson(parse(R"({"scanning": true, "lastScan": true})")).lastScan);
    EXPECT_FALSE(scanStatusFromJson(parse(R"({"scanning": true, "lastScan": "yesterday"})")).lastScan);

    // Credentials: missing user name and password are empty texts.
    const ServerCredentials empty = serverCredentialsFromJson(parse("{}"));
    EXPECT_TRUE(empty.username.isEmpty() && empty.password.isEmpty());
    EXPECT_FALSE(empty.token || empty.navidromeToken || empty.audioStationToken);
    EXPECT_FALSE(empty.useLegacyAuth) << "records written before the flag was kept use the token form";
    // The did part is optional; sid is required, as the malformed list shows.
    EXPECT_EQ(audioStationTokenFromJson(parse(R"({"sid": "s"})")), (AudioStationToken{"s", std::nullopt}));
}

TEST(ClientDeviceReading, IdentityServersAndCurrentServer)
{
    // The inside of an object without its braces, so the lambda can add more keys. The rest text
    // has to start with a comma or be empty.
    const auto identity = R"("deviceId": "d", "clientName": "Vantelo", "clientVersion": "1.0", "device": "Mac", "deviceName": "pc")";
    auto read = [&](const std::string& rest) { return clientDeviceFromJson(Json::parse("{" + std::string(identity) + rest + "}")); };

    // "osVersion" missing reads as ""; "servers" missing gives none and no current server.
    auto device = read("");
    EXPECT_EQ(device->osVersion, "");
    EXPECT_TRUE(device->servers().isEmpty());
    EXPECT_FALSE(device->currentServerId);

    // An empty list: no current server whatever "currentServerId" holds.
    device = read(R"(, "servers": [], "currentServerId": "9")");
    // The id 9 is dropped, so the device does not name a server it lacks.
    EXPECT_FALSE(device->currentServerId);

    // Two servers and no current id: the first one is current.
    device = read(R"(, "servers": [{"id": "1", "username": "a"}, {"id": "2", "username": "b"}])");
    EXPECT_EQ(device->currentServerId, "1");
    EXPECT_EQ(device->servers().first()->device(), device.get());

    // A current id naming no stored server falls back to the first server.
    device = read(R"(, "servers": [{"id": "1", "username": "a"}, {"id": "2", "username": "b"}], "currentServerId": "7")");
    EXPECT_EQ(device->currentServerId, "1");
    device = read(R"(, "servers": [{"id": "1", "username": "a"}, {"id": "2", "username": "b"}], "currentServerId": "2")");
    EXPECT_EQ(device->currentServerId, "2");

    // Duplicate ids: one entry holding the later record, at the first position.
    device = read(R"(, "servers": [{"id": "1", "username": "a"}, {"id": "2", "username": "b"}, {"id": "1", "username": "c"}])");
    // Ids 1, 2, 1 give two entries. The third record takes over position 0, so user c replaces a
    // and the order stays 1, 2.
    ASSERT_EQ(device->servers().size(), 2);
    EXPECT_EQ(device->servers()[0]->id(), "1");
    EXPECT_EQ(device->servers()[0]->username(), "c");

    // Missing or wrong-typed identity texts fail.
    EXPECT_THROW(clientDeviceFromJson(parse(R"({"deviceId": "d", "clientName": "c", "clientVersion": "1", "device": "m"})")),
                 SettingsReadError);
    EXPECT_THROW(read(R"(, "osVersion": 18)"), SettingsReadError);
    EXPECT_THROW(read(R"(, "servers": {"id": "1"})"), SettingsReadError);
    // A fault in one server fails the read of the whole device, so a damaged record is not
    // silently dropped.
    EXPECT_THROW(read(R"(, "servers": [{"id": "1", "username": "a", "serverType": 9}])"), SettingsReadError);
}

TEST(ClientDeviceReading, RoundTripAndOwnership)
{
    const Json json = parse(R"({"deviceId": "d", "clientName": "Vantelo", "clientVersion": "1.0", "device": "Mac",
        "deviceName": "pc", "osVersion": "18,3", "currentServerId": "2",
        "servers": [{"id": "1", "credentials": [{"username": "a"}]}, {"id": "2", "username": "b", "serverType": 3}]})");
    const auto device = clientDeviceFromJson(json);
    const Json written = clientDeviceToJson(*device);
    EXPECT_EQ(keysOf(written), (std::vector<std::string>{"deviceId", "clientName", "clientVersion", "device",
                                                           "deviceName", "osVersion", "currentServerId", "servers"}));
    // The comparison is with the first output, not the input, so it shows that another read and
    // write changes nothing.
    EXPECT_EQ(clientDeviceToJson(*clientDeviceFromJson(written)), written);

    // A record can have one owner only.
    const auto other = newClientDevice(DeviceIdentity{}, {});
    // Taking a record while its device is alive is refused, because the record holds a single link
    // to its device. Putting it again into its own device is allowed, as the owner stays the same.
    EXPECT_THROW(other->putServer(device->servers().first()), std::logic_error);
    EXPECT_NO_THROW(device->putServer(device->servers().first()));
    // Credentials bound to one record cannot join another.
    std::vector<ServerCredentials> taken = device->servers().first()->credentials();
    // The vector is a copy, yet the credentials in it still point to their record, so they cannot
    // be used to build another one.
    EXPECT_THROW(newServerConfig(taken, {}, MusicServerType::subsonic), std::logic_error);
}

// A request still running when the settings are replaced (or the application
// closes) holds its server record past the device record's end: the record
// then has no device, and a new device may take it.
TEST(ClientDeviceReading, ARecordThatOutlivesItsDeviceHasNone)
{
    auto device = clientDeviceFromJson(parse(R"({"deviceId": "d", "clientName": "Vantelo",
        "clientVersion": "1.0", "device": "Mac", "deviceName": "pc", "osVersion": "18,3",
        "servers": [{"id": "1", "username": "a"}]})"));
    // Holds a share in the record, which keeps it alive after the device is gone, as a running
    // request would.
    const ServerConfigPtr server = device->servers().first();
    ASSERT_EQ(server->device(), device.get());

    device.reset();
    // The link must be cleared when the device ends; otherwise it would point to a destroyed
    // object.
    EXPECT_EQ(server->device(), nullptr);
    // Accepted without a logic_error because the record has no owner any more. The throw in the
    // previous test shows what happens while it has one.
    const auto next = newClientDevice(DeviceIdentity{}, {server});
    EXPECT_EQ(server->device(), next.get());
}
