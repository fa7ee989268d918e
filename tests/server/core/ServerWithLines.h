#pragma once

#include "core/bus/AppEventBus.h"
#include "server/clients/MusicServerApi.h"
#include "server/clients/ServerApiFactory.h"
#include "server/core/addresses/HostChangeNotice.h"
#include "server/records/ClientDevice.h"
#include "server/records/ServerConfig.h"

#include "FakeServerApi.h"

#include <QList>
#include <QStringList>

namespace vantelo::test {

// A client with no kind-specific behaviour: enough for the address logic,
// which only uses the shared client members.
using PlainServerApi = FakeServerApi;

inline HostInfo typedHost(const QString& url) { return HostInfo{url, true, false, std::nullopt}; }
inline HostInfo suppliedHost(const QString& url) { return HostInfo{url, false, false, std::nullopt}; }

// One configured server with a user, held by a device record whose listeners
// are recorded, and its client, made by `factories`.
class ServerWithLines {
public:
    explicit ServerWithLines(QList<HostInfo> hosts, MusicServerType kind = MusicServerType::navidrome,
                             bool withUser = true, bool withClient = true, ServerHttpClients http = {})
    {
        factories.set(kind, [](ServerConfig& config, const ServerHttpClients& http) {
            return std::make_unique<PlainServerApi>(config, http);
        });
        std::vector<ServerCredentials> users;
        NewServerConfigOptions options;
        if (withUser) {
            ServerCredentials user;
            user.username = QStringLiteral("alice");
            user.password = QStringLiteral("secret");
            users.push_back(user);
        } else {
            options.username = QStringLiteral("alice");
        }
        config = newServerConfig(std::move(users), std::move(hosts), kind, options);
        device = newClientDevice(DeviceIdentity{QStringLiteral("dev"), QStringLiteral("Vantelo"), QStringLiteral("1"),
                                                QStringLiteral("Mac"), QStringLiteral("desk"), QString()},
                                 {config});
        device->onHostChange = [this](const HostChangeNotice& notice) { notices.append(notice.isFirst); };
        device->onChanged = [this] { ++saves; };
        if (withClient)
            serverApi(*config, factories, http);
    }
    ServerWithLines(const ServerWithLines&) = delete;
    ServerWithLines& operator=(const ServerWithLines&) = delete;

    MusicServerApi& api() const { return *config->api(); }
    QStringList urls() const
    {
        QStringList out;
        for (const HostInfo& host : config->hosts)
            out << host.url;
        return out;
    }

    ServerApiFactories factories;
    // The bus the server's address pages listen on for address switches.
    AppEventBus bus;
    ServerConfigPtr config;
    ClientDevicePtr device;
    QList<bool> notices; // isFirst of every host-change notice
    int saves = 0;       // configuration-changed callbacks
};

} // namespace vantelo::test
