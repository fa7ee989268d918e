#pragma once

#include "core/settings/MachineIdentity.h"
#include "core/settings/SectionHolder.h"
#include "server/records/ClientDevice.h"

#include <QCoroTask>
#include <QString>

namespace vantelo {

class SecretStore;

inline constexpr const char* kMusicServerSectionKey = "music_server";

// Section "music_server": the device record with the configured servers. The
// settings file keeps every field of it except the credentials' secrets,
// which live in the secret store under each server's id (see
// loadMusicServerSection and saveMusicServerConfig in ServerSettingsSections.h).

// The record of a first start: a random 24-character device id, the client
// name "Vantelo", the running version and the machine's identity; no servers.
ClientDevicePtr defaultClientDevice(const QString& appVersion, const MachineIdentity& identity);

// Makes `device` the owner of `server` (a record has one owner; another owner
// throws std::logic_error), stores it under its id (replacing a record with
// the same id), makes it current when asked or when no server is current,
// then calls the device's change listener.
void addServerToClientDevice(ClientDevice& device, const ServerConfigPtr& server, bool makeCurrent = false);

} // namespace vantelo
