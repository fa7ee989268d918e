#pragma once

#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsFields.h"

#include <optional>

namespace vantelo {

// Section "other": developer mode, an audio-output switch and the interface
// language ("system", "en", "zhCn", "zhHant" or "es").
struct LanguageSettings {
    static constexpr const char* sectionKey = "other";

    // Debug-level logging and the developer page; none counts as off. Read once at start.
    std::optional<bool> debugMode;
    bool outputAudioTrack = false;
    QString language = QStringLiteral("system");

    bool isDebugMode() const { return debugMode.value_or(false); }

    static const auto& fields()
    {
        static const auto table = settingsFields(
            field("debugMode", &LanguageSettings::debugMode),
            field("outputAudioTrack", &LanguageSettings::outputAudioTrack),
            field("language", &LanguageSettings::language));
        return table;
    }

    Json toJson() const;
    static LanguageSettings fromJson(const Json& object);
    bool operator==(const LanguageSettings&) const = default;
};


} // namespace vantelo
