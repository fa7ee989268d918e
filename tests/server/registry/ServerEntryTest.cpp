/*
 * Checks what opening a server entry does for a server the device stores and for one it does not.
 * The fixture runs a fake HTTP server, attaches a device with one stored record to the registry,
 * and builds records whose host paths contain their id. openServerEntry looks for the record on
 * the device, sets up an address orderer, and logs in if the record is stored. Its result is false
 * both when there is no stored record and when the login fails.
 */
#include "core/bus/AppEventBus.h"
#include "server/registry/ServerEntry.h"

#include "server/clients/MusicServerApi.h"
#include "server/records/ClientDevice.h"
#include "server/registry/ServerRegistry.h"

#include "EventLoop.h"
#include "FakeHttpServer.h"
#include "FakeServerApi.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

class ServerEntryTest : public ::testing::Test {
protected:
    AppEventBus bus;
    ServerEntryTest()
    {
        server.setFallback([](const test::RecordedRequest&) { return test::FakeReply::text("ok"); });
        stored = record("stored");
        test::installFakeServerApis(registry.apiFactories());
        registry.attachClientDevice(newClientDevice(DeviceIdentity{}, {stored}));
    }
    // Detaches while the registry and the server are still alive, since members are destroyed
    // after this body has run.
    ~ServerEntryTest() override { registry.detachClientDevice(); }

    ServerConfigPtr record(const char* id)
    {
        NewServerConfigOptions options;
        options.id = QString::fromLatin1(id);
        options.username = QStringLiteral("u");
        // The id in the path lets a test tell from a request which server id was contacted.
        const QList<HostInfo> hosts{HostInfo{server.url(QStringLiteral("/%1/").arg(id)), true, false, std::nullopt}};
        return newServerConfig({}, hosts, MusicServerType::navidrome, options);
    }

    QStringList loginsSent() const
    {
        QStringList paths;
        for (const auto& request : server.requests())
            if (request.path.endsWith(QStringLiteral("/login")))
                paths.append(request.path);
        return paths;
    }

    test::FakeHttpServer server;
    ServerRegistry registry;
    ServerConfigPtr stored;
};

} // namespace

TEST_F(ServerEntryTest, AStoredServerIsTakenFromTheDeviceAndLoggedIn)
{
    ServerEntry entry(registry, bus);
    // The page hands over a copy; the entry works on the device's own record.
    const ServerConfigPtr copy = record("stored");
    EXPECT_TRUE(test::awaitTask(openServerEntry(entry, *copy)));
    // Compares pointers: copy has the same id and address, so the login path alone could not show
    // which object was used.
    EXPECT_EQ(entry.stored(), stored);
    ASSERT_NE(entry.orderer(), nullptr);
    EXPECT_EQ(entry.orderer()->serverId(), QStringLiteral("stored"));
    EXPECT_EQ(entry.orderer()->entries().size(), 1);
    EXPECT_EQ(loginsSent(), QStringList{"/stored/login"});
}

TEST_F(ServerEntryTest, AServerTheDeviceDoesNotStoreGetsAnOrdererButNoLogin)
{
    ServerEntry entry(registry, bus);
    const ServerConfigPtr fresh = record("fresh");
    EXPECT_FALSE(test::awaitTask(openServerEntry(entry, *fresh)));
    EXPECT_EQ(entry.stored(), nullptr);
    ASSERT_NE(entry.orderer(), nullptr);
    EXPECT_TRUE(entry.orderer()->entries().isEmpty());
    EXPECT_TRUE(loginsSent().isEmpty());
}

TEST_F(ServerEntryTest, TheOrdererIsMadeOnceAndAFailedLoginIsAnAnswerNotAnError)
{
    ServerEntry entry(registry, bus);
    test::awaitTask(openServerEntry(entry, *stored));
    ServerAddressOrderer* first = entry.orderer();

    server.setFallback([](const test::RecordedRequest&) { return test::FakeReply::statusOnly(500); });
    // Starts as true so that the false below has to come from the call.
    bool loggedIn = true;
    EXPECT_NO_THROW(loggedIn = test::awaitTask(openServerEntry(entry, *stored)));
    EXPECT_FALSE(loggedIn);
    EXPECT_EQ(entry.orderer(), first);
}
