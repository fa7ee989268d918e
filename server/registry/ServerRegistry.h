#pragma once

#include "core/time/Timer.h"
#include "server/clients/ServerApiFactory.h"
#include "server/clients/ServerHttpClients.h"
#include "server/records/ClientDevice.h"

#include <QObject>
#include <functional>

namespace vantelo {

class MusicServerApi;

// The run-time holder of the server layer: the client factories of the server
// kinds and the two shared HTTP objects every server client is created with,
// the attached device record, the
// token-expired callback and the 60-second keep-alive of the configured servers.
class ServerRegistry : public QObject {
    Q_OBJECT
public:
    explicit ServerRegistry(QObject* parent = nullptr);
    ~ServerRegistry() override;

    // The kinds whose clients this registry makes; filled before a device
    // record is attached (start-up installs the real kinds, tests fakes).
    ServerApiFactories& apiFactories() { return m_apiFactories; }
    const ServerApiFactories& apiFactories() const { return m_apiFactories; }

    const ServerHttpClients& http() const { return m_http; }
    // Set once at start-up, before clients are created; a second call throws
    // std::logic_error.
    void setHttpClients(ServerHttpClients http);

    ClientDevicePtr clientDevice() const { return m_device; }
    // Makes `device` the attached record, gives each of its servers its client
    // and (re)starts the keep-alive.
    void attachClientDevice(ClientDevicePtr device);
    // Makes `device` the attached record without clients or keep-alive:
    // start-up shows the configured servers before their secrets are read,
    // and attachClientDevice follows once they are. Until then every
    // record's client is null, as for a server not connected yet.
    void attachClientDeviceRecord(ClientDevicePtr device) { m_device = std::move(device); }
    // Stops the keep-alive and lets the device record go (shutdown, tests).
    void detachClientDevice();
    // The client of a record not yet stored in the device (a new login): the
    // record gets the attached device as its owner first.
    MusicServerApi& createServerApi(ServerConfig& config);

    // Called before every session renewal; shows the re-login notice.
    std::function<void()> onTokenExpired;
    void notifyTokenExpired() const;

    // One keep-alive round: pings, without waiting, the client of every
    // server that is not Subsonic, has an address and has a chosen line.
    void keepAliveTick();

private:
    ServerApiFactories m_apiFactories;
    ServerHttpClients m_http;
    bool m_httpSet = false;
    ClientDevicePtr m_device;
    Timer* m_keepAlive = nullptr;
};

// The record under the device's currentServerId; nullptr without device,
// current id or record. Holding it keeps its client alive across waits.
ServerConfigPtr currentServerRecord(const ServerRegistry& registry);
// The server in use: the client of the record under the device's
// currentServerId; nullptr without device, current id, record or client.
MusicServerApi* currentServerEntry(const ServerRegistry& registry);
// The record and client of a configured server; nullptr when there is none.
ServerConfigPtr serverConfigById(const ServerRegistry& registry, const QString& id);
MusicServerApi* serverApiById(const ServerRegistry& registry, const QString& id);

} // namespace vantelo
