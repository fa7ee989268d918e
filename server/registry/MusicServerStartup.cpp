#include "server/registry/MusicServerStartup.h"

#include "core/logging/Log.h"
#include "core/settings/MusicServerSection.h"
#include "server/registry/ServerRegistry.h"

#include <exception>

namespace vantelo {

void initMusicServerApi()
{
    try {
        const ClientDevicePtr device = currentClientDevice();
        if (!device)
            throw std::logic_error("music_server section not loaded");
        device->onChanged = [] { saveMusicServerConfig(); };
        ServerRegistry::instance().attachClientDevice(device);
    } catch (const std::exception& error) {
        logError(QStringLiteral("初始化音乐服务接口失败：") + QString::fromUtf8(error.what()));
    }
}

} // namespace vantelo
