#pragma once

#include "core/settings/MachineIdentity.h"
#include "core/settings/ObservableValue.h"
#include "core/settings/SectionHolder.h"
#include "server/records/ClientDevice.h"
#include "server/settings/MusicServerSettings.h"

#include <QCoroTask>
#include <QSet>
#include <QString>

namespace vantelo {

class AppEventBus;

// What a run knows of the servers' entries in the secret store: the servers
// whose secrets are stored (a save removes the entries of servers no longer
// listed) and those whose stored secrets have not been read yet (a save leaves
// their entries alone until loadServerSecrets has read them).
struct StoredServerSecrets {
    QSet<QString> stored;
    QSet<QString> unread;
    // Servers whose secrets the store could not give back at start-up (no
    // keyring, or the entry is gone): their sign-in was not kept.
    QSet<QString> lost;
};

// The holders of the settings sections that hold server records: the device
// with its servers ("music_server") and the legacy server record with the
// search history, and what the run knows of the servers' stored secrets. The
// application context owns one and hands it out; tests build their own.
struct ServerSettingsSections {
    // Unbound: loads give defaults and saves do nothing.
    ServerSettingsSections() = default;
    explicit ServerSettingsSections(SettingsStore& store) { bindStore(&store); }
    void bindStore(SettingsStore* store)
    {
        clientDevice.bindStore(store);
        musicServer.bindStore(store);
    }

    SectionHolder<ClientDevicePtr> clientDevice;
    SectionHolder<ObservableValue<MusicServerSettings>> musicServer;
    StoredServerSecrets serverSecrets;
};

class SecretStore;

// Loads the "music_server" section at start-up into the sections' device
// holder (the default record when absent or unreadable) and sets clientVersion
// to the running version. The servers' secrets are not read yet: every server
// is marked unread until loadServerSecrets completes it.
void loadMusicServerRecords(ServerSettingsSections& sections, const QString& appVersion,
                            const MachineIdentity& identity);
// Completes the credentials of every server still unread from the secret store
// (secrets the record holds win). Secrets found in the settings file itself
// (earlier versions) are moved to the secret store and the section is saved
// again without them.
QCoro::Task<> loadServerSecrets(ServerSettingsSections& sections, SecretStore& secrets);
// Both in turn: the records, then their secrets.
QCoro::Task<> loadMusicServerSection(ServerSettingsSections& sections, SecretStore& secrets, QString appVersion,
                                     MachineIdentity identity);
// Writes the debug line "保存音乐服务器配置", announces the save on `bus`
// (none: a save nobody follows, as during the settings upgrade), and saves the
// section (secrets to the secret store; an unread server's entry stays as it is).
bool saveMusicServerConfig(ServerSettingsSections& sections, SecretStore& secrets, AppEventBus* bus);
// Once the upgrade to version 1 has moved the legacy server into a server
// record (or found no address to make one of), the password and login data
// have no reader left: drop them from the settings file.
bool dropLegacyServerSecrets(SectionHolder<ObservableValue<MusicServerSettings>>& holder);

} // namespace vantelo
