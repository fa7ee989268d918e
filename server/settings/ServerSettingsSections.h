#pragma once

#include "core/settings/MachineIdentity.h"
#include "core/settings/ObservableValue.h"
#include "core/settings/SectionHolder.h"
#include "server/records/ClientDevice.h"
#include "server/settings/MusicServerSettings.h"

#include <QCoroTask>
#include <QString>

namespace vantelo {

class AppEventBus;

// The holders of the settings sections that hold server records: the device
// with its servers ("music_server") and the legacy server record with the
// search history. The application context owns one and hands it out; tests
// build their own.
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
};

class SecretStore;

// Loads the "music_server" section at start-up into `holder` (the default
// record when absent or unreadable), sets clientVersion to the running version
// and completes every server's credentials from the secret store. Secrets
// found in the settings file itself (earlier versions) are moved to the secret
// store and the section is saved again without them.
QCoro::Task<> loadMusicServerSection(SectionHolder<ClientDevicePtr>& holder, SecretStore& secrets, QString appVersion,
                                     MachineIdentity identity);
// Writes the debug line "保存音乐服务器配置", announces the save on `bus`
// (none: a save nobody follows, as during the settings upgrade), and saves the
// section (secrets to the secret store).
bool saveMusicServerConfig(SectionHolder<ClientDevicePtr>& holder, SecretStore& secrets, AppEventBus* bus);
// Once the upgrade to version 1 has moved the legacy server into a server
// record (or found no address to make one of), the password and login data
// have no reader left: drop them from the settings file.
bool dropLegacyServerSecrets(SectionHolder<ObservableValue<MusicServerSettings>>& holder);

} // namespace vantelo
