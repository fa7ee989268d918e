#include "server/settings/ServerKindDefaults.h"

#include "core/logging/Log.h"
#include "core/settings/DataFetchSettings.h"
#include "core/settings/OtherSettings.h"
#include "core/settings/TransformSettings.h"
#include "server/clients/MusicServerApi.h"
#include "server/registry/ServerRegistry.h"
#include "server/settings/MusicServerSection.h"

#include <stdexcept>

namespace vantelo {

void applyServerKindDefaults(const ServerRegistry& registry, MusicServerType kind)
{
    transformSettings().transcodeFormats = AudioFormat::mp3;
    saveTransformSettings();

    if (MusicServerApi* current = currentServerEntry(registry); current && current->config().directMode) {
        if (kind == MusicServerType::subsonic || kind == MusicServerType::emby) {
            otherSettings().homeSuggestionType =
                kind == MusicServerType::subsonic ? HomeSuggestionType::album : HomeSuggestionType::song;
            savePersonalizationSettings();
        }
    }

    dataFetchSettings().incrementalSync = kind != MusicServerType::subsonic && kind != MusicServerType::audioStation;
    saveDataFetchSettings();
    logDebug(QStringLiteral("初始化完成"));
}

std::optional<QString> completeServerLogin(const ServerRegistry& registry, const ServerConfigPtr& server)
{
    logDebug(QStringLiteral("登录成功，正在初始化音乐库"));
    const ClientDevicePtr device = registry.clientDevice();
    if (!device)
        throw std::logic_error("no device record attached");
    const std::optional<QString> previous = device->currentServerId;
    addServerToClientDevice(*device, server, true);
    applyServerKindDefaults(registry, server->serverType);
    return previous;
}

} // namespace vantelo
