/*
 * Keeps each platform service in its own unique_ptr slot, fills an empty slot on first request and
 * hands out a reference. A slot already filled, by a setter or an earlier call, is returned as it
 * is. Setting a slot again or calling reset() destroys the old instance, so a reference must not
 * be kept across either.
 */
#include "core/platform/PlatformServices.h"

#include "core/platform/QuickWindowManager.h"
#include "core/platform/SystemGlobalHotkeys.h"

#include <QGuiApplication>

namespace vantelo {

namespace {

template<typename Interface, typename Implementation>
Interface& ensure(std::unique_ptr<Interface>& slot)
{
    if (!slot)
        slot = std::make_unique<Implementation>();
    return *slot;
}

} // namespace

WindowManager& PlatformServices::windowManager() { return ensure<WindowManager, QuickWindowManager>(m_windowManager); }

WindowEffects& PlatformServices::windowEffects() { return ensure<WindowEffects, NoWindowEffects>(m_windowEffects); }

GlobalHotkeys& PlatformServices::globalHotkeys()
{
    // Not done through ensure(): the implementation is picked at run time from platform name,
    // session type and bus.
    if (!m_hotkeys)
        m_hotkeys = systemGlobalHotkeys(QGuiApplication::platformName(),
                                        isWaylandSession(QProcessEnvironment::systemEnvironment()),
                                        QDBusConnection::sessionBus());
    return *m_hotkeys;
}

NetworkInformation& PlatformServices::networkInformation()
{
    return ensure<NetworkInformation, QtNetworkInformation>(m_network);
}

DeviceInformation& PlatformServices::deviceInformation()
{
    return ensure<DeviceInformation, SystemDeviceInformation>(m_device);
}

QuickWindowManager* PlatformServices::quickWindowManager()
{
    // Goes through windowManager(), so an empty slot is filled first.
    return dynamic_cast<QuickWindowManager*>(&windowManager());
}

void PlatformServices::reset()
{
    m_windowManager.reset();
    m_windowEffects.reset();
    m_hotkeys.reset();
    m_network.reset();
    m_device.reset();
}

} // namespace vantelo
