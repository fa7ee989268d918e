#include "server/registry/MusicServerStartup.h"

#include "core/bus/AppEventBus.h"
#include "model/events/AppEvents.h"
#include "server/core/addresses/HostChangeNotice.h"
#include "server/http/ServerHttpChain.h"
#include "server/http/TokenExpiredNotice.h"
#include "server/registry/ServerRegistry.h"
#include "server/settings/MusicServerSection.h"

#include <stdexcept>

namespace vantelo {

void setUpMusicServerApi(ServerRegistry& registry, SecretStore& secrets)
{
    const ClientDevicePtr device = currentClientDevice();
    if (!device)
        throw std::logic_error("the music_server section is not loaded");
    device->onChanged = [&secrets] { saveMusicServerConfig(secrets); };
    // The clients made below send through these.
    if (!registry.http().main)
        installServerHttpClients(registry);
    registry.attachClientDevice(device);
    registry.onTokenExpired = &showTokenExpiredNotice;
    if (const ClientDevicePtr attached = registry.clientDevice()) {
        attached->onHostChange = [](const HostChangeNotice& notice) {
            publishEvent(ServerHostChangedEvent{notice.isFirst});
        };
    }
}

} // namespace vantelo
