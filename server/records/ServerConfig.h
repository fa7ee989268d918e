#pragma once

#include "model/server/MusicServerType.h"
#include "server/records/HostInfo.h"
#include "server/records/MSSection.h"
#include "server/records/MusicServerInfo.h"
#include "server/records/PlexResource.h"
#include "server/records/RecordJson.h"
#include "server/records/ServerCredentials.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace vantelo {

class ClientDevice;
class MusicServerApi;
class ServerApiFactories;
struct ServerHttpClients;

// One configured server. Held by shared pointer: the device record, the
// server's client and the login flow all refer to the same record.
class ServerConfig {
public:
    ServerConfig(const ServerConfig&) = delete;
    ServerConfig& operator=(const ServerConfig&) = delete;
    ~ServerConfig();

    const QString& id() const { return m_id; }
    std::optional<QString> nickname;
    MusicServerType serverType = MusicServerType::subsonic;
    // "Direct Mode": screens read from the server instead of the local copy.
    bool directMode = false;
    // Access addresses in order of preference; index 0 is the main line.
    QList<HostInfo> hosts;
    std::optional<MusicServerInfo> info;
    // The current user: the key of the credentials in use.
    const QString& username() const { return m_username; }
    // Users known for this server, in insertion order, one per user name.
    const std::vector<ServerCredentials>& credentials() const { return m_credentials; }
    std::vector<ServerCredentials>& credentials() { return m_credentials; }
    std::optional<QList<PlexResource>> plexResources;
    std::optional<QString> selectedPlexResourceName;
    std::optional<QList<MSSection>> sections;
    std::optional<QString> selectedSectionKey;

    // The device record that owns this server, assigned once; nullptr before
    // that and once the device record is gone.
    ClientDevice* device() const;
    // Throws std::logic_error when the record already has another owner.
    void setDevice(ClientDevice* device);

    // The server's client, or nullptr until `serverApi` created it.
    MusicServerApi* api() const { return m_api.get(); }

private:
    friend struct ServerConfigAccess;
    ServerConfig() = default;

    QString m_id;
    QString m_username;
    std::vector<ServerCredentials> m_credentials;
    std::weak_ptr<ClientDevice> m_device;
    std::unique_ptr<MusicServerApi> m_api;
};

using ServerConfigPtr = std::shared_ptr<ServerConfig>;

struct NewServerConfigOptions {
    std::optional<QList<PlexResource>> plexResources;
    std::optional<QString> selectedPlexResourceName;
    std::optional<QList<MSSection>> sections;
    std::optional<MusicServerInfo> info;
    std::optional<QString> selectedSectionKey;
    std::optional<QString> id;
    std::optional<QString> username;
    std::optional<QString> nickname;
    bool directMode = false;
};

// Builds a record: the id is the given one or a new one from the clock; the
// user name is the given one or the first credential's (none of either
// throws SettingsReadError "No element"); each credential is bound to the new
// record and kept under its user name, a later one replacing an earlier one.
ServerConfigPtr newServerConfig(std::vector<ServerCredentials> credentials, QList<HostInfo> hosts,
                                MusicServerType serverType, NewServerConfigOptions options = {});

// A new server id: the current time in milliseconds since 1970, in decimal;
// never the same id twice in one run.
QString newServerId();

Json serverConfigToJson(const ServerConfig& config);
// Reads a stored or received server record, with the earlier key names
// "plexSections" and "selectedPlexSectionKey" and host entries that are plain
// address texts. Throws SettingsReadError on a malformed record.
ServerConfigPtr serverConfigFromJson(const Json& json);

// The credentials stored under the record's user name, or nullptr.
ServerCredentials* currentCredentials(ServerConfig& config);
const ServerCredentials* currentCredentials(const ServerConfig& config);

// A copy with a new password for the current user, used to try the password
// before it is stored: tokens, cookies and session data are dropped (the
// password form a Subsonic user needs stays) and the copy gets a new id. When the original has a client, the copy gets one of its
// own from `factories`, with the same shared HTTP objects.
ServerConfigPtr withPassword(const ServerConfig& config, const std::optional<QString>& newPassword,
                             const ServerApiFactories& factories);

// Adds access addresses: a server-supplied list (every host not modifiable)
// replaces the earlier server-supplied hosts, keeping those still supplied in
// their place; hosts already present change nothing; the user's hosts stay.
void mergeHosts(ServerConfig& config, const QList<HostInfo>& newHosts);

// The record's client, made on first use by the factory of the record's kind.
MusicServerApi& serverApi(ServerConfig& config, const ServerApiFactories& factories, const ServerHttpClients& http);

} // namespace vantelo
