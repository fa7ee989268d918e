#pragma once

#include "server/records/RecordJson.h"
#include "server/records/ServerConfig.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace vantelo {

struct HostChangeNotice;

// The identity this installation shows to servers.
struct DeviceIdentity {
    QString deviceId;
    QString clientName;
    QString clientVersion;
    QString device;     // device family, e.g. MacBookPro
    QString deviceName; // user-visible device name
    QString osVersion;  // model number, e.g. 18,3
};

// This installation and its configured servers; stored whole as the settings
// section "music_server". Always held by shared pointer: its server records
// point back to it weakly, since a record can outlive it (a request still
// running when the settings are replaced or the application shuts down).
class ClientDevice : public std::enable_shared_from_this<ClientDevice> {
public:
    ClientDevice(const ClientDevice&) = delete;
    ClientDevice& operator=(const ClientDevice&) = delete;

    QString deviceId;
    QString clientName;
    QString clientVersion;
    QString device;
    QString deviceName;
    QString osVersion;
    std::optional<QString> currentServerId;

    // Run-time only: true while the current network is a mobile network.
    bool cellular = false;
    // Run-time only: called after the server list or a server's addresses changed.
    std::function<void()> onChanged;
    // Run-time only: told when a server's address in use changed.
    std::function<void(const HostChangeNotice&)> onHostChange;

    // The configured servers in insertion order, one per id.
    const QList<ServerConfigPtr>& servers() const { return m_servers; }
    ServerConfigPtr server(const QString& id) const;
    // Makes this device the record's owner (throws std::logic_error when the
    // record has another owner) and stores it under its id, replacing a record
    // with the same id in its place.
    void putServer(const ServerConfigPtr& server);
    void removeServer(const QString& id);
    void notifyChanged() const;

private:
    friend std::shared_ptr<ClientDevice> newClientDevice(DeviceIdentity, QList<ServerConfigPtr>,
                                                         std::optional<QString>);
    ClientDevice() = default;
    QList<ServerConfigPtr> m_servers;
};

using ClientDevicePtr = std::shared_ptr<ClientDevice>;

// With servers, the current server is the given id when it names one of them,
// else the first server; with no servers there is no current server.
ClientDevicePtr newClientDevice(DeviceIdentity identity, QList<ServerConfigPtr> servers,
                                std::optional<QString> currentServerId = std::nullopt);

Json clientDeviceToJson(const ClientDevice& device);
// The five identity texts are required; "osVersion" missing gives ""; each
// element of "servers" is a server record (a later one with the same id
// replaces the earlier one in its place).
ClientDevicePtr clientDeviceFromJson(const Json& json);

} // namespace vantelo
