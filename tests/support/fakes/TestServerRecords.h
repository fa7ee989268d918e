#pragma once

#include "server/records/ClientDevice.h"
#include "server/records/ServerConfig.h"

#include <QUrl>

namespace vantelo {
class ServerRegistry;
}

namespace vantelo::test {

// The identity every test device shows to servers.
DeviceIdentity testDeviceIdentity();

// A device record holding one server of `kind` whose only host is `baseUrl`
// ("/" appended) and whose current user holds `credentials`.
struct TestServerRecords {
    ClientDevicePtr device;
    ServerConfigPtr config;

    ServerCredentials& credentials() { return *currentCredentials(*config); }
};

TestServerRecords makeTestServer(MusicServerType kind, const QUrl& baseUrl, ServerCredentials credentials);

// The user the loopback library servers are given: alice, "s3cret".
ServerCredentials aliceCredentials();
// The records' device in `registry`, with the standard HTTP clients, its
// server's line chosen: its client talks to the server at once.
void attachTestServer(ServerRegistry& registry, const TestServerRecords& records);
// The same with the Plex clients signing in at `plexAccountService`.
void attachTestServer(ServerRegistry& registry, const TestServerRecords& records, const QUrl& plexAccountService);

} // namespace vantelo::test
