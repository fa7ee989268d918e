#pragma once

#include "core/settings/MachineIdentity.h"
#include "core/settings/ObservableValue.h"
#include "core/settings/SectionHolder.h"
#include "server/records/ClientDevice.h"
#include "server/settings/MusicServerSettings.h"

#include <QCoroTask>
#include <QString>

namespace vantelo {

// The holders of the settings sections that hold server records: the device
// with its servers ("music_server") and the legacy server record with the
// search history. The application context owns one and hands it out; tests
// build their own.
struct ServerSettingsSections {
    SectionHolder<ClientDevicePtr> clientDevice;
    SectionHolder<ObservableValue<MusicServerSettings>> musicServer;
};

class SecretStore;

// The forms of loadMusicServerSection, saveMusicServerConfig and
// dropLegacyServerSecrets on a given holder.
QCoro::Task<> loadMusicServerSection(SectionHolder<ClientDevicePtr>& holder, SecretStore& secrets, QString appVersion,
                                     MachineIdentity identity);
bool saveMusicServerConfig(SectionHolder<ClientDevicePtr>& holder, SecretStore& secrets);
bool dropLegacyServerSecrets(SectionHolder<ObservableValue<MusicServerSettings>>& holder);

// The sections the context installed, or a process-wide fallback while none
// is installed. Only the section accessors go through it.
ServerSettingsSections& installedServerSettingsSections();
// Makes `sections` the ones the accessors reach (nullptr: the fallback again).
void installServerSettingsSections(ServerSettingsSections* sections);

} // namespace vantelo
