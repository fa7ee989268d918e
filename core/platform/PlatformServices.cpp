#include "core/platform/PlatformServices.h"

#include "core/logging/Log.h"
#include "core/platform/QuickWindowManager.h"
#include "core/platform/X11GlobalHotkeys.h"

#include <QGuiApplication>
#include <exception>

namespace vantelo {

namespace {

template<typename Interface, typename Implementation>
Interface& ensure(std::unique_ptr<Interface>& slot)
{
    if (!slot)
        slot = std::make_unique<Implementation>();
    return *slot;
}

// Key grabs on X11; elsewhere none.
std::unique_ptr<GlobalHotkeys> systemGlobalHotkeys()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        try {
            return std::make_unique<X11GlobalHotkeys>();
        } catch (const std::exception& error) {
            logWarning(QStringLiteral("System hot keys unavailable: ") + QString::fromUtf8(error.what()));
            return std::make_unique<NoGlobalHotkeys>();
        }
    }
    logWarning(QStringLiteral("System hot keys unavailable on the \"") + platform + QStringLiteral("\" platform"));
    return std::make_unique<NoGlobalHotkeys>();
}

} // namespace

WindowManager& PlatformServices::windowManager() { return ensure<WindowManager, QuickWindowManager>(m_windowManager); }

WindowEffects& PlatformServices::windowEffects() { return ensure<WindowEffects, NoWindowEffects>(m_windowEffects); }

GlobalHotkeys& PlatformServices::globalHotkeys()
{
    if (!m_hotkeys)
        m_hotkeys = systemGlobalHotkeys();
    return *m_hotkeys;
}

Clipboard& PlatformServices::clipboard() { return ensure<Clipboard, QtClipboard>(m_clipboard); }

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
    return dynamic_cast<QuickWindowManager*>(&windowManager());
}

void PlatformServices::reset()
{
    m_windowManager.reset();
    m_windowEffects.reset();
    m_hotkeys.reset();
    m_clipboard.reset();
    m_network.reset();
    m_device.reset();
}

} // namespace vantelo
