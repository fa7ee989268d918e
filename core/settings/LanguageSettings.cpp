#include "core/settings/LanguageSettings.h"

#include "core/settings/SettingsStore.h"

namespace vantelo {

Json LanguageSettings::toJson() const
{
    Json j;
    j["debugMode"] = jsonOf(debugMode);
    j["outputAudioTrack"] = outputAudioTrack;
    j["language"] = jsonOf(language);
    return j;
}

LanguageSettings LanguageSettings::fromJson(const Json& object)
{
    const JsonFields f(object);
    LanguageSettings s;
    s.debugMode = f.optionalBoolean("debugMode");
    s.outputAudioTrack = f.boolean("outputAudioTrack", false);
    s.language = f.text("language", QStringLiteral("system"));
    return s;
}

VANTELO_DEFINE_SETTINGS_SECTION(LanguageSettings, languageSettings, saveOtherSettings)

} // namespace vantelo
