#pragma once

#include "server/records/ServerConfig.h"

#include <optional>

namespace vantelo {

class ServerRegistry;
class SettingsSections;

// The settings a server kind needs, applied when servers are added: the mp3
// transcoding format (every other transcoding, cache-folder and
// download-folder choice of the user is kept), the home suggestions of a
// direct-mode Subsonic (albums) or Emby (songs) server, and incremental
// synchronisation (off for Subsonic and Audio Station).
void applyServerKindDefaults(const ServerRegistry& registry, SettingsSections& settings, MusicServerType kind);

// The last step of a successful login: adds the record to the device record
// as the current server and applies its kind's defaults. Answers the id of
// the server that was current before (none when there was none), so the login
// flow can return to it.
std::optional<QString> completeServerLogin(const ServerRegistry& registry, SettingsSections& settings,
                                           const ServerConfigPtr& server);

} // namespace vantelo
