#pragma once

#include "core/settings/NetworkSettings.h"
#include "core/settings/SectionHolder.h"

namespace vantelo {

class AppEventBus;

class SecretStore;
struct ServerSettingsSections;
class ServerRegistry;

// Start-up of the server layer once the settings are loaded: the registry
// gets its shared HTTP objects (once), the device record saves itself
// whenever its servers change and is attached to the registry (every server
// gets its client and the keep-alive starts), a session renewal shows the
// re-login notice, and a change of a server's address in use is announced on
// `bus`, which outlives the registry's device record. Throws when it cannot; start-up logs that and
// goes on.
// (`network`: the proxy rule of the shared HTTP objects.)
// Start-up before the first frame, while the servers' secrets are still
// unread: the device record saves itself whenever its servers change and the
// registry shows its servers, without clients yet (setUpMusicServerApi makes
// them once the secrets are read). Throws when the section is not loaded.
void attachServerRecords(ServerRegistry& registry, SecretStore& secrets, ServerSettingsSections& serverSettings,
                         AppEventBus& bus);

void setUpMusicServerApi(ServerRegistry& registry, SecretStore& secrets, ServerSettingsSections& serverSettings,
                         SectionHolder<NetworkSettings>& network, AppEventBus& bus);

} // namespace vantelo
