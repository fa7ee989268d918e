#include "core/settings/WindowFrameSettings.h"

#include "core/settings/SettingsStore.h"

namespace vantelo {

QString WindowFrameSettings::restoreLogLine() const
{
    const QSizeF size = restoredSize();
    return QStringLiteral("恢复窗口信息：width:") + realText(size.width()) + QStringLiteral(",height:") +
           realText(size.height());
}

Json WindowFrameSettings::toJson() const
{
    Json j;
    j["width"] = jsonOf(width);
    j["height"] = jsonOf(height);
    return j;
}

WindowFrameSettings WindowFrameSettings::fromJson(const Json& object)
{
    const JsonFields f(object);
    WindowFrameSettings s;
    s.width = f.optionalNumber("width");
    s.height = f.optionalNumber("height");
    return s;
}

VANTELO_DEFINE_SETTINGS_SECTION(WindowFrameSettings, windowFrameSettings, saveWindowFrameSettings)

} // namespace vantelo
