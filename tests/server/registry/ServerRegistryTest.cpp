/*
 * Exercises ServerRegistry with fake clients, a fake HTTP server and a fake clock: the keep-alive
 * rounds, how a new login's record gets its device and client, and the factories that belong to
 * one registry. The fixture installs fake factories in its own registry before any test body runs,
 * so attaching a device or calling createServerApi() builds fakes. Each record's id is the first
 * path segment of its host, which is how a request seen at the server is traced back to its
 * record. Tests that attach a device detach it again before they end.
 */
#include "server/clients/MusicServerApi.h"
#include "server/registry/ServerRegistry.h"

#include "EventLoop.h"
#include "FakeClock.h"
#include "FakeHttpServer.h"
#include "FakeServerApi.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace vantelo;
using namespace std::chrono_literals;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    RegistryTest()
    {
        server.setFallback([](const test::RecordedRequest&) { return test::FakeReply::text("ok"); });
        test::installFakeServerApis(registry.apiFactories());
    }

    ServerConfigPtr record(const char* id, MusicServerType kind, bool withHost = true)
    {
        NewServerConfigOptions options;
        options.id = QString::fromLatin1(id);
        options.username = QStringLiteral("u");
        // Example: record("nav", ...) gets a host whose path is "/nav/", and pinged() reads "nav"
        // back from it. Without a host there is no address to ping.
        QList<HostInfo> hosts;
        if (withHost)
            hosts.append(HostInfo{server.url(QStringLiteral("/%1/").arg(id)), true, false, std::nullopt});
        return newServerConfig({}, hosts, kind, options);
    }

    // The servers whose ping reached the fake server (pings run side by side,
    // so in no particular order), once `expected` pings arrived. Without an
    // expected count no round was due, so none may have started.
    QStringList pinged(int expected = 0)
    {
        // Waiting for "at least 0" requests would return at once, so the events are drained
        // instead to let a wrongly started ping arrive and be seen.
        if (expected == 0)
            test::drainEvents();
        else
            test::waitUntil([&] { return server.requests().size() >= expected; });
        QStringList ids;
        // Splitting "/nav/..." at the slashes gives an empty field 0 and "nav" as field 1.
        for (const auto& request : server.requests())
            ids.append(request.path.section(QLatin1Char('/'), 1, 1));
        // Cleared so that the next call counts only the pings of its own round.
        server.clearRequests();
        ids.sort();
        return ids;
    }

    // Constructed first and destroyed last, so the fake time is in place for the registry's whole
    // life.
    test::ScopedFakeClock clock;
    test::FakeHttpServer server;
    ServerRegistry registry;
};

} // namespace

TEST_F(RegistryTest, KeepAlivePingsChosenLinesOfSessionKindsEveryMinute)
{
    // Three of these must stay silent at first: "sub" has a chosen line but its kind is not
    // pinged, "emby" has no chosen line, and "plex" has no host.
    auto subsonic = record("sub", MusicServerType::subsonic);
    auto navidrome = record("nav", MusicServerType::navidrome);
    auto emby = record("emby", MusicServerType::emby);
    auto plexWithoutHost = record("plex", MusicServerType::plex, false);
    auto station = record("as", MusicServerType::audioStation);
    auto device = newClientDevice(DeviceIdentity{}, {subsonic, navidrome, emby, plexWithoutHost, station});

    registry.attachClientDevice(device);
    for (const ServerConfigPtr& entry : device->servers())
        ASSERT_NE(entry->api(), nullptr) << "every stored server gets its client";
    subsonic->api()->setLineChosen(true);
    navidrome->api()->setLineChosen(true);
    plexWithoutHost->api()->setLineChosen(true);
    station->api()->setLineChosen(true);
    // emby's line is not chosen yet.

    clock->advance(59s);
    // At 59 s the round is one second short; the next second completes it.
    EXPECT_TRUE(pinged().isEmpty());
    clock->advance(1s);
    EXPECT_EQ(pinged(2), (QStringList{"as", "nav"}));
    clock->advance(60s);
    EXPECT_EQ(pinged(2), (QStringList{"as", "nav"}));

    // Attaching again replaces the timer: one round per minute, not two.
    emby->api()->setLineChosen(true);
    registry.attachClientDevice(device);
    // The second attach falls on a round, at 120 s, so the next one is due at 180 s: nothing at
    // 150 s, then one ping from each of three records.
    clock->advance(30s);
    EXPECT_TRUE(pinged().isEmpty());
    clock->advance(30s);
    EXPECT_EQ(pinged(3), (QStringList{"as", "emby", "nav"}));
    registry.detachClientDevice();
}

TEST_F(RegistryTest, ANewLoginsRecordGetsTheDeviceAndOneClient)
{
    auto device = newClientDevice(DeviceIdentity{}, {});
    registry.attachClientDevice(device);
    auto fresh = record("n", MusicServerType::jellyfin);
    MusicServerApi& api = registry.createServerApi(*fresh);
    EXPECT_EQ(fresh->device(), device.get());
    // A record that already has a client gets the same one back, so references to it stay usable.
    EXPECT_EQ(&registry.createServerApi(*fresh), &api);
    EXPECT_TRUE(device->servers().isEmpty()) << "storing it is the login completion's step";

    int notices = 0;
    // With no handler set this call must simply do nothing; only the later one is counted.
    registry.notifyTokenExpired();
    registry.onTokenExpired = [&] { ++notices; };
    registry.notifyTokenExpired();
    EXPECT_EQ(notices, 1);
    // Even an empty set counts as setting, so the second call throws.
    registry.setHttpClients({});
    EXPECT_THROW(registry.setHttpClients({}), std::logic_error) << "set once";
    registry.detachClientDevice();
}

TEST_F(RegistryTest, ClientsComeOnlyFromTheRegistrysOwnKinds)
{
    // A second registry in the same process starts without kinds: the fakes
    // this fixture installed do not reach it.
    ServerRegistry other;
    auto fresh = record("j", MusicServerType::jellyfin);
    EXPECT_THROW(other.createServerApi(*fresh), std::logic_error);
    // The failed call leaves the record without a client, so the same record can be used again
    // below.
    EXPECT_EQ(fresh->api(), nullptr);

    other.apiFactories().set(MusicServerType::jellyfin, [](ServerConfig& config, const ServerHttpClients& http) {
        return std::make_unique<test::FakeServerApi>(config, http);
    });
    EXPECT_NE(dynamic_cast<test::FakeServerApi*>(&other.createServerApi(*fresh)), nullptr);

    // Removing a kind from one registry leaves the other's in place.
    other.apiFactories().set(MusicServerType::jellyfin, {});
    // This needs a new record, because `fresh` already has a client and would not ask for a
    // factory.
    auto second = record("k", MusicServerType::jellyfin);
    EXPECT_THROW(other.createServerApi(*second), std::logic_error);
    EXPECT_EQ(second->api(), nullptr);
    EXPECT_NE(dynamic_cast<test::FakeServerApi*>(&registry.createServerApi(*second)), nullptr);
}
