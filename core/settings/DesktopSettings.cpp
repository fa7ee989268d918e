#include "core/settings/DesktopSettings.h"

#include "core/settings/SettingsStore.h"

namespace vantelo {

Json DesktopSettings::toJson() const
{
    Json actions = Json::array();
    for (HotKeyAction action : systemHotkeyActions)
        actions.push_back(jsonNameOf(action));
    Json j;
    j["systemHotkeyActions"] = std::move(actions);
    return j;
}

DesktopSettings DesktopSettings::fromJson(const Json& object)
{
    const JsonFields f(object);
    DesktopSettings s;
    for (const QString& name : f.textList("systemHotkeyActions"))
        s.systemHotkeyActions << enumFromName<HotKeyAction>(name.toStdString()).value_or(HotKeyAction::none);
    return s;
}

VANTELO_DEFINE_SETTINGS_SECTION(DesktopSettings, desktopSettings, saveDesktopSettings)

} // namespace vantelo
