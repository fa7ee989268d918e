#pragma once

#include "core/platform/DeviceInformation.h"
#include "core/platform/GlobalHotkeys.h"
#include "core/platform/NetworkInformation.h"
#include "core/platform/WindowManager.h"

#include <memory>

namespace vantelo {

class QuickWindowManager;

// The platform plug-ins of one run, owned by the application context. Each
// is created on first use with its implementation for this system; tests
// install fakes with the setters.
class PlatformServices {
public:

    WindowManager& windowManager();
    WindowEffects& windowEffects();
    GlobalHotkeys& globalHotkeys();
    NetworkInformation& networkInformation();
    DeviceInformation& deviceInformation();
    // The real window manager, when that is the one in use (it needs the
    // window handed to it); nullptr while a fake is installed.
    QuickWindowManager* quickWindowManager();

    void setWindowManager(std::unique_ptr<WindowManager> manager) { m_windowManager = std::move(manager); }
    void setWindowEffects(std::unique_ptr<WindowEffects> effects) { m_windowEffects = std::move(effects); }
    void setGlobalHotkeys(std::unique_ptr<GlobalHotkeys> hotkeys) { m_hotkeys = std::move(hotkeys); }
    void setNetworkInformation(std::unique_ptr<NetworkInformation> info) { m_network = std::move(info); }
    void setDeviceInformation(std::unique_ptr<DeviceInformation> info) { m_device = std::move(info); }
    // Drops every instance; the next use creates the system's again.
    void reset();

private:
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<WindowEffects> m_windowEffects;
    std::unique_ptr<GlobalHotkeys> m_hotkeys;
    std::unique_ptr<NetworkInformation> m_network;
    std::unique_ptr<DeviceInformation> m_device;
};

} // namespace vantelo
