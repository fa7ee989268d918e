#pragma once

#include "core/settings/HotKeyAction.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsFields.h"

#include <QList>

namespace vantelo {

// Section "desktop_settings": the actions bound as global hot keys, by name.
// An unknown name reads as none; an element that is not a text fails the section.
struct DesktopSettings {
    static constexpr const char* sectionKey = "desktop_settings";

    QList<HotKeyAction> systemHotkeyActions;

    static const auto& fields()
    {
        static const auto table = settingsFields(
            field("systemHotkeyActions", &DesktopSettings::systemHotkeyActions, namesList(HotKeyAction::none)));
        return table;
    }

    Json toJson() const;
    static DesktopSettings fromJson(const Json& object);
    bool operator==(const DesktopSettings&) const = default;
};


} // namespace vantelo
