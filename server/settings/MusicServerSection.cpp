/*
 * Splits the device record between two places: the settings file gets the record with its secrets
 * blanked, the secret store gets each server's secrets. Loading runs in two steps: the records
 * come first, with their ids marked stored and unread, then loadServerSecrets fills in the
 * credentials and clears each unread mark. The save path consults the same marks, so a save
 * between the two steps neither overwrites nor removes the entries of servers still listed.
 */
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


namespace vantelo {

namespace {

// Updates the secret store first and the settings file last, so secrets still held in the file
// reach the store before the blanked copy replaces them. Without a settings store the result is
// false, though the secret entries have been updated by then.
bool writeMusicServerSection(SettingsStore* store, SecretStore& secrets, StoredServerSecrets& known,
                             const ClientDevice& device)
{
    Json json = clientDeviceToJson(device);
    for (Json& server : json["servers"])
        server = withoutServerSecrets(std::move(server));

    QSet<QString> present;
    for (const ServerConfigPtr& server : device.servers()) {
        // Recorded before the unread check, because an unread server is still listed and must not
        // count as removed below.
        present.insert(server->id());
        // Unread: the record lacks what the store holds, which must not be overwritten.
        if (known.unread.contains(server->id()))
            continue;
        storeSecrets(secrets, serverSecretKey(server->id()), serverSecretsOf(*server));
        if (server->plexResources)
            storeSecrets(secrets, plexResourceSecretKey(server->id()), plexResourceSecretsOf(*server));
    }
    // Only servers that left the list lose their entries: with stored {a, b} and present {b, c},
    // the difference is {a}. Dropping the unread mark as well makes a running loadServerSecrets
    // pass over the removed server.
    for (const QString& id : known.stored - present) {
        secrets.remove(serverSecretKey(id));
        secrets.remove(plexResourceSecretKey(id));
        known.unread.remove(id);
    }
    // The baseline for the next save's comparison.
    known.stored = present;

    return store && store->saveSection(QString::fromLatin1(kMusicServerSectionKey), json);
}

// Users and resources without secrets are left out of both objects, so two empty objects mean
// there is nothing to keep.
bool holdsSecrets(const ServerConfig& server)
{
    return !serverSecretsOf(server).empty() || !plexResourceSecretsOf(server).empty();
}

} // namespace

ClientDevicePtr defaultClientDevice(const QString& appVersion, const MachineIdentity& identity)
{
    DeviceIdentity device;
    // Drawn anew on each call, so the id lasts beyond this run only once the section has been
    // saved.
    device.deviceId = randomAlphanumeric(24);
    device.clientName = QStringLiteral("Vantelo");
    device.clientVersion = appVersion;
    device.device = identity.deviceFamily;
    device.deviceName = identity.computerName;
    device.osVersion = identity.modelNumber;
    return newClientDevice(std::move(device), {});
}

void loadMusicServerRecords(ServerSettingsSections& sections, const QString& appVersion,
                            const MachineIdentity& identity)
{
    SectionHolder<ClientDevicePtr>& holder = sections.clientDevice;
    ClientDevicePtr device = defaultClientDevice(appVersion, identity);
    // The default record goes in as the fallback; without a store it simply stays in use.
    if (const SettingsStore* store = holder.store())
        device = store->loadSection(QString::fromLatin1(kMusicServerSectionKey), &clientDeviceFromJson, std::move(device));
    // The section carries the version of the run that saved it, so the running version replaces
    // it.
    device->clientVersion = appVersion;
    holder.set(device);
    // Marked stored without asking the secret store, so that removing a server before its secrets
    // are read still clears its entries on the next save.
    for (const ServerConfigPtr& server : device->servers()) {
        sections.serverSecrets.stored.insert(server->id());
        sections.serverSecrets.unread.insert(server->id());
    }
}

// Both references are used again after each wait, so the sections and the secret store must
// outlive the task.
QCoro::Task<> loadServerSecrets(ServerSettingsSections& sections, SecretStore& secrets)
{
    if (!sections.clientDevice.isLoaded())
        co_return;
    const ClientDevicePtr device = sections.clientDevice.get();
    StoredServerSecrets& known = sections.serverSecrets;
    bool secretsInFile = false;
    // A copy: the list may change while a read waits.
    const QList<ServerConfigPtr> servers = device->servers();
    for (const ServerConfigPtr& server : servers) {
        // Checked when the loop reaches the server, not up front: a save during an earlier wait
        // may have removed it and its mark.
        if (!known.unread.contains(server->id()))
            continue;
        // Must come before the stored values are applied; afterwards a secret from the file could
        // not be told from one out of the store.
        secretsInFile = secretsInFile || holdsSecrets(*server);
        const QString key = serverSecretKey(server->id());
        const Json stored = co_await storedSecrets(secrets, key);
        applyServerSecrets(*server, stored);
        if (!holdsSecrets(*server))
            known.lost.insert(server->id());
        if (server->plexResources) {
            const QString tokensKey = plexResourceSecretKey(server->id());
            const Json tokens = co_await storedSecrets(secrets, tokensKey);
            applyPlexResourceSecrets(*server, tokens);
        }
        // Cleared only after both reads, so a save during either wait still leaves this server's
        // entries alone.
        known.unread.remove(server->id());
    }
    // One rewrite after the loop is enough: the servers read above are no longer unread, so their
    // secrets are stored and the file's copy is blanked.
    if (secretsInFile)
        writeMusicServerSection(sections.clientDevice.store(), secrets, known, *device);
}

QCoro::Task<> loadMusicServerSection(ServerSettingsSections& sections, SecretStore& secrets, QString appVersion,
                                     MachineIdentity identity)
{
    loadMusicServerRecords(sections, appVersion, identity);
    co_await loadServerSecrets(sections, secrets);
}

// The event goes out before the write and even when no section is loaded, so only the return value
// tells whether the section was saved.
bool saveMusicServerConfig(ServerSettingsSections& sections, SecretStore& secrets, AppEventBus* bus)
{
    logDebug(QStringLiteral("保存音乐服务器配置"));
    if (bus)
        bus->publishEvent(MusicServerConfigSavedEvent{});
    SectionHolder<ClientDevicePtr>& holder = sections.clientDevice;
    const ClientDevicePtr device = holder.isLoaded() ? holder.get() : nullptr;
    return device && writeMusicServerSection(holder.store(), secrets, sections.serverSecrets, *device);
}

void addServerToClientDevice(ClientDevice& device, const ServerConfigPtr& server, bool makeCurrent)
{
    device.putServer(server);
    // The first server becomes current even when not asked for: adding a to an empty device makes
    // a current, and adding b without makeCurrent leaves a in place.
    if (makeCurrent || !device.currentServerId)
        device.currentServerId = server->id();
    // Last, so that the listener sees both the new record and the final current id.
    device.notifyChanged();
}

} // namespace vantelo
