#include "server/settings/MusicServerSection.h"

#include "core/bus/AppEventBus.h"
#include "core/logging/Log.h"
#include "core/secrets/SecretFields.h"
#include "core/secrets/SecretStore.h"
#include "core/settings/SettingsStore.h"
#include "core/text/RandomText.h"
#include "model/events/AppEvents.h"
#include "server/settings/ServerSecrets.h"
#include "server/settings/ServerSettingsSections.h"

#include <QSet>

namespace vantelo {

namespace {

// Servers whose secrets this run has stored, so a removed server's secrets go too.
QSet<QString>& serversWithStoredSecrets()
{
    static QSet<QString> ids;
    return ids;
}

bool writeMusicServerSection(SettingsStore* store, SecretStore& secrets, const ClientDevice& device)
{
    Json json = clientDeviceToJson(device);
    for (Json& server : json["servers"])
        server = withoutServerSecrets(std::move(server));

    QSet<QString> present;
    for (const ServerConfigPtr& server : device.servers()) {
        present.insert(server->id());
        storeSecrets(secrets, serverSecretKey(server->id()), serverSecretsOf(*server));
        if (server->plexResources)
            storeSecrets(secrets, plexResourceSecretKey(server->id()), plexResourceSecretsOf(*server));
    }
    for (const QString& id : serversWithStoredSecrets() - present) {
        secrets.remove(serverSecretKey(id));
        secrets.remove(plexResourceSecretKey(id));
    }
    serversWithStoredSecrets() = present;

    return store && store->saveSection(QString::fromLatin1(kMusicServerSectionKey), json);
}

} // namespace

ClientDevicePtr defaultClientDevice(const QString& appVersion, const MachineIdentity& identity)
{
    DeviceIdentity device;
    device.deviceId = randomAlphanumeric(24);
    device.clientName = QStringLiteral("Vantelo");
    device.clientVersion = appVersion;
    device.device = identity.deviceFamily;
    device.deviceName = identity.computerName;
    device.osVersion = identity.modelNumber;
    return newClientDevice(std::move(device), {});
}

QCoro::Task<> loadMusicServerSection(SectionHolder<ClientDevicePtr>& holder, SecretStore& secrets, QString appVersion,
                                     MachineIdentity identity)
{
    ClientDevicePtr device = defaultClientDevice(appVersion, identity);
    if (const SettingsStore* store = holder.store())
        device = store->loadSection(QString::fromLatin1(kMusicServerSectionKey), &clientDeviceFromJson, std::move(device));
    device->clientVersion = appVersion;
    holder.set(device);

    bool secretsInFile = false;
    for (const ServerConfigPtr& server : device->servers()) {
        secretsInFile = secretsInFile || !serverSecretsOf(*server).empty() || !plexResourceSecretsOf(*server).empty();
        serversWithStoredSecrets().insert(server->id());
        const QString key = serverSecretKey(server->id());
        const Json stored = co_await storedSecrets(secrets, key);
        applyServerSecrets(*server, stored);
        if (server->plexResources) {
            const QString tokensKey = plexResourceSecretKey(server->id());
            const Json tokens = co_await storedSecrets(secrets, tokensKey);
            applyPlexResourceSecrets(*server, tokens);
        }
    }
    if (secretsInFile)
        writeMusicServerSection(holder.store(), secrets, *device);
}

bool saveMusicServerConfig(SectionHolder<ClientDevicePtr>& holder, SecretStore& secrets, AppEventBus* bus)
{
    logDebug(QStringLiteral("保存音乐服务器配置"));
    if (bus)
        bus->publishEvent(MusicServerConfigSavedEvent{});
    const ClientDevicePtr device = holder.isLoaded() ? holder.get() : nullptr;
    return device && writeMusicServerSection(holder.store(), secrets, *device);
}

void addServerToClientDevice(ClientDevice& device, const ServerConfigPtr& server, bool makeCurrent)
{
    device.putServer(server);
    if (makeCurrent || !device.currentServerId)
        device.currentServerId = server->id();
    device.notifyChanged();
}

} // namespace vantelo
