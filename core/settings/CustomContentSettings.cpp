#include "core/settings/CustomContentSettings.h"

#include "core/settings/SettingsStore.h"

namespace vantelo {

Json CustomContentSettings::toJson() const
{
    Json j;
    j["lyricEndingTips"] = jsonOf(lyricEndingTips);
    j["listEndingTips"] = jsonOf(listEndingTips);
    j["hitokotoForList"] = jsonOf(hitokotoForList);
    return j;
}

CustomContentSettings CustomContentSettings::fromJson(const Json& object)
{
    const JsonFields f(object);
    CustomContentSettings s;
    s.lyricEndingTips = f.optionalText("lyricEndingTips");
    s.listEndingTips = f.optionalText("listEndingTips");
    s.hitokotoForList = f.optionalTextList("hitokotoForList");
    return s;
}

VANTELO_DEFINE_SETTINGS_SECTION(CustomContentSettings, customContentSettings, saveCustomContentSettings)

} // namespace vantelo
