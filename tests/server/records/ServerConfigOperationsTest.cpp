/*
 * Checks the operations on a server record: merging host addresses, copying it with a new
 * password, and creating its API client on demand. mergeHosts edits the record it is given, while
 * withPassword builds a separate record and leaves the original as it was. serverApi makes the
 * client on first use, through the factory for the record's server type, and returns the same
 * object afterwards. withPassword gives its copy a client only when the original already has one.
 */
#include "server/clients/MusicServerApi.h"
#include "server/clients/ServerApiFactory.h"
#include "server/records/ClientDevice.h"
#include "server/records/ServerConfig.h"

#include "FakeServerApi.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// The second member is canModify: true marks an address the user typed, false one the server
// supplied. mergeHosts treats the two differently.
HostInfo typed(const char* url) { return HostInfo{url, true, false, std::nullopt}; }
HostInfo supplied(const char* url) { return HostInfo{url, false, false, std::nullopt}; }

QStringList urls(const ServerConfig& config)
{
    QStringList out;
    for (const HostInfo& host : config.hosts)
        out.append(host.url);
    return out;
}

// Fills the session fields with values, tokens included, so that a field withPassword forgets to
// clear shows up in the test.
ServerCredentials user(const char* name, const char* password)
{
    ServerCredentials c;
    c.username = name;
    c.password = password;
    c.qcId = QStringLiteral("qc-") + name;
    c.token = QStringLiteral("token-") + name;
    c.cookies = QStringLiteral("c");
    c.userId = QStringLiteral("id");
    c.avatar = QStringLiteral("a");
    c.useLegacyAuth = true;
    c.navidromeToken = NavidromeToken{};
    c.audioStationToken = AudioStationToken{};
    return c;
}

using CountingApi = test::FakeServerApi;

} // namespace

TEST(MergeHosts, AsTable)
{
    struct Case {
        const char* name;
        QList<HostInfo> before;
        QList<HostInfo> added;
        QStringList after;
    };
    const Case cases[] = {
        {"typed address already present changes nothing", {typed("http://x/")}, {typed("http://x/")}, {"http://x/"}},
        {"typed address is appended and keeps supplied ones", {supplied("http://lan/")}, {typed("http://mine/")},
         {"http://lan/", "http://mine/"}},
        {"supplied list replaces earlier supplied hosts, keeps typed ones",
         {typed("http://user/"), supplied("http://oldwan/"), supplied("http://lan/")},
         {supplied("http://lan/"), supplied("http://wan/")},
         {"http://user/", "http://lan/", "http://wan/"}},
        {"a supplied host still supplied keeps its place", {supplied("http://a/"), supplied("http://b/")},
         {supplied("http://b/"), supplied("http://a/")}, {"http://a/", "http://b/"}},
    };
    // Row three, traced: the typed address stays, oldwan is dropped because the new supplied list
    // lacks it, lan stays, and wan is appended. In row four the new order b, a does not matter:
    // the record keeps a, b.
    for (const Case& c : cases) {
        auto config = newServerConfig({user("u", "p")}, c.before, MusicServerType::audioStation);
        mergeHosts(*config, c.added);
        EXPECT_EQ(urls(*config), c.after) << c.name;
    }
}

TEST(WithPassword, ChangesOnlyTheCurrentUsersPasswordAndDropsSessions)
{
    const auto device = newClientDevice(DeviceIdentity{"d", "c", "1", "m", "n", "o"}, {});
    NewServerConfigOptions options;
    options.username = QStringLiteral("bob");
    options.id = QStringLiteral("1");
    options.directMode = true;
    options.info = MusicServerInfo();
    options.info->status = QStringLiteral("ok");
    auto config = newServerConfig({user("alice", "a1"), user("bob", "b1")}, {typed("http://127.0.0.1/")},
                                  MusicServerType::navidrome, options);
    device->putServer(config);

    const auto copy = withPassword(*config, QStringLiteral("b2"), ServerApiFactories{});
    EXPECT_NE(copy->id(), config->id());
    EXPECT_EQ(copy->username(), "bob");
    EXPECT_EQ(copy->device(), device.get());
    EXPECT_EQ(copy->info, config->info);
    EXPECT_TRUE(copy->directMode);
    EXPECT_EQ(urls(*copy), urls(*config));
    ASSERT_EQ(copy->credentials().size(), 2u);
    EXPECT_EQ(copy->credentials()[0].password, "a1");
    EXPECT_EQ(copy->credentials()[1].password, "b2");
    // Both users lose their sessions, not just bob, whose password changed. The qcId survives, and
    // each credential points to the copy as its owner, not to the original.
    for (const ServerCredentials& c : copy->credentials()) {
        EXPECT_TRUE(c.qcId.has_value());
        EXPECT_FALSE(c.token || c.userId || c.cookies || c.avatar || c.navidromeToken || c.audioStationToken);
        EXPECT_TRUE(c.useLegacyAuth) << "the server's refusal of tokens does not depend on the password";
        EXPECT_EQ(c.server(), copy.get());
    }
    // The original is untouched until the caller stores the password.
    EXPECT_EQ(currentCredentials(*config)->password, "b1");
    EXPECT_EQ(withPassword(*config, std::nullopt, ServerApiFactories{})->credentials()[1].password, "b1");
    EXPECT_EQ(copy->api(), nullptr) << "no client is made when the original had none";
}

TEST(ServerApiCreation, LazyPerRecordAndCopiedByWithPassword)
{
    int created = 0;
    ServerApiFactories factories;
    // The lambda counts by reference, so created is declared before the factories that hold the
    // lambda and outlives them.
    factories.set(MusicServerType::emby, [&](ServerConfig& config, const ServerHttpClients& http) {
        ++created;
        return std::make_unique<CountingApi>(config, http);
    });
    auto config = newServerConfig({user("u", "p")}, {}, MusicServerType::emby);
    MusicServerApi& api = serverApi(*config, factories, ServerHttpClients{});
    EXPECT_EQ(&serverApi(*config, factories, ServerHttpClients{}), &api);
    EXPECT_EQ(created, 1);
    EXPECT_FALSE(api.lineChosen());
    EXPECT_EQ(api.currentHostIndex, 0);
    EXPECT_EQ(&api.config(), config.get());

    // The original has a client, so the copy gets its own at once through the factory, raising the
    // count to 2.
    const auto copy = withPassword(*config, QStringLiteral("new"), factories);
    ASSERT_NE(copy->api(), nullptr);
    EXPECT_EQ(created, 2);
    factories.set(MusicServerType::emby, {});

    // A new record is used because config already holds a client and would return it without
    // asking the now empty factory.
    auto unknown = newServerConfig({user("u", "p")}, {}, MusicServerType::emby);
    EXPECT_THROW(serverApi(*unknown, factories, ServerHttpClients{}), std::logic_error);
}
