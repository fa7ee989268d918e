/*
 * Connects the loaded device record to the registry in two stages. The first attaches the bare
 * record so that its servers can be shown; the second installs the HTTP objects, attaches the
 * device with its clients and sets the notices. Both stages install the same save callback, so the
 * second also works without the first.
 */
#include "server/registry/MusicServerStartup.h"

#include "core/bus/AppEventBus.h"
#include "model/events/AppEvents.h"
#include "server/core/addresses/HostChangeNotice.h"
#include "server/http/ServerHttpChain.h"
#include "server/http/TokenExpiredNotice.h"
#include "server/registry/ServerRegistry.h"
#include "server/settings/MusicServerSection.h"
#include "server/settings/ServerSettingsSections.h"

#include <stdexcept>

namespace vantelo {

void attachServerRecords(ServerRegistry& registry, SecretStore& secrets, ServerSettingsSections& serverSettings,
                         AppEventBus& bus)
{
    const ClientDevicePtr device = serverSettings.clientDevice.isLoaded() ? serverSettings.clientDevice.get() : nullptr;
    if (!device)
        throw std::logic_error("the music_server section is not loaded");
    // The callback holds references, so the settings, the secret store and the bus must outlive
    // the device record or the callback must be replaced first.
    device->onChanged = [&serverSettings, &secrets, &bus] { saveMusicServerConfig(serverSettings, secrets, &bus); };
    registry.attachClientDeviceRecord(device);
}

void setUpMusicServerApi(ServerRegistry& registry, SecretStore& secrets, ServerSettingsSections& serverSettings,
                         SectionHolder<NetworkSettings>& network, AppEventBus& bus)
{
    SectionHolder<ClientDevicePtr>& holder = serverSettings.clientDevice;
    const ClientDevicePtr device = holder.isLoaded() ? holder.get() : nullptr;
    if (!device)
        throw std::logic_error("the music_server section is not loaded");
    device->onChanged = [&serverSettings, &secrets, &bus] { saveMusicServerConfig(serverSettings, secrets, &bus); };
    // The clients made below send through these.
    if (!registry.http().main)
        installServerHttpClients(registry, network);
    // Must follow the HTTP installation, because attaching makes the clients with the registry's
    // current HTTP objects.
    registry.attachClientDevice(device);
    registry.onTokenExpired = &showTokenExpiredNotice;
    if (const ClientDevicePtr attached = registry.clientDevice()) {
        // The event passes on just whether the notice is the first.
        attached->onHostChange = [&bus](const HostChangeNotice& notice) {
            bus.publishEvent(ServerHostChangedEvent{notice.isFirst});
        };
    }
}

} // namespace vantelo
