/*
 * Adjusts the transcoding, home and synchronisation settings to a server kind, saving each section
 * as it changes. A login first makes the new server current and then applies the defaults, because
 * the home suggestions depend on the registry's current server.
 */
#include "server/settings/ServerKindDefaults.h"

#include "core/logging/Log.h"
#include "core/settings/SettingsSections.h"
#include "server/clients/MusicServerApi.h"
#include "server/registry/ServerRegistry.h"
#include "server/settings/MusicServerSection.h"

#include <stdexcept>

namespace vantelo {

void applyServerKindDefaults(const ServerRegistry& registry, SettingsSections& settings, MusicServerType kind)
{
    settings.transform.get().transcodeFormats = AudioFormat::mp3;
    saveSection(settings.transform);

    // The current server must have its client by now; without one the home suggestions stay as
    // they are, as they do for other kinds or outside direct mode.
    if (MusicServerApi* current = currentServerEntry(registry); current && current->config().directMode) {
        if (kind == MusicServerType::subsonic || kind == MusicServerType::emby) {
            settings.other.get().homeSuggestionType =
                kind == MusicServerType::subsonic ? HomeSuggestionType::album : HomeSuggestionType::song;
            saveSection(settings.other);
        }
    }

    // Set both ways: Emby turns it on, Subsonic turns it off, whatever was chosen before.
    settings.dataFetch.get().incrementalSync = kind != MusicServerType::subsonic && kind != MusicServerType::audioStation;
    saveSection(settings.dataFetch);
    logDebug(QStringLiteral("初始化完成"));
}

std::optional<QString> completeServerLogin(const ServerRegistry& registry, SettingsSections& settings,
                                           const ServerConfigPtr& server)
{
    logDebug(QStringLiteral("登录成功，正在初始化音乐库"));
    const ClientDevicePtr device = registry.clientDevice();
    if (!device)
        throw std::logic_error("no device record attached");
    // Read before the server is added, since that call overwrites the current id.
    const std::optional<QString> previous = device->currentServerId;
    addServerToClientDevice(*device, server, true);
    applyServerKindDefaults(registry, settings, server->serverType);
    return previous;
}

} // namespace vantelo
