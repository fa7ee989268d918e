/*
 * Prepares the records of one test server and puts them into a registry. makeTestServer() builds
 * the server's configuration and a device that holds it, and attachTestServer() gives the registry
 * its HTTP clients and then the device. The caller keeps the records, whose pointers lead to the
 * same configuration that is attached.
 */
#include "fakes/TestServerRecords.h"

#include "server/clients/MusicServerApi.h"
#include "server/http/ServerHttpChain.h"
#include "server/registry/ServerRegistry.h"

namespace vantelo::test {

DeviceIdentity testDeviceIdentity()
{
    // The values are fixed, so tests can compare what a server received with them.
    return DeviceIdentity{QStringLiteral("dev-4f2a"),  QStringLiteral("Vantelo"),   QStringLiteral("1.2.3"),
                          QStringLiteral("MacBookPro"), QStringLiteral("Ann's Mac"), QStringLiteral("18,3")};
}

TestServerRecords makeTestServer(MusicServerType kind, const QUrl& baseUrl, ServerCredentials credentials)
{
    QString url = baseUrl.toString();
    if (!url.endsWith(u'/'))
        url += u'/';
    HostInfo host;
    host.url = url;
    std::vector<ServerCredentials> users;
    users.push_back(std::move(credentials));
    TestServerRecords records;
    // The configuration has to exist before the device, which takes its id as well as the record.
    records.config = newServerConfig(std::move(users), {host}, kind);
    records.device = newClientDevice(testDeviceIdentity(), {records.config}, records.config->id());
    return records;
}

ServerCredentials aliceCredentials()
{
    ServerCredentials user;
    user.username = QStringLiteral("alice");
    user.password = QStringLiteral("s3cret");
    return user;
}

void attachTestServer(ServerRegistry& registry, const TestServerRecords& records)
{
    attachTestServer(registry, records, QUrl(QString::fromLatin1(kPublicPlexAccountService)));
}

void attachTestServer(ServerRegistry& registry, const TestServerRecords& records, const QUrl& plexAccountService)
{
    ServerHttpClients clients = createServerHttpClients({}, {});
    // The address must be replaced before the clients are moved into the registry, as a later
    // change to this local would not reach them.
    clients.plexAccountService = plexAccountService;
    registry.setHttpClients(std::move(clients));
    registry.attachClientDevice(records.device);
    records.config->api()->setLineChosen(true);
}

} // namespace vantelo::test
