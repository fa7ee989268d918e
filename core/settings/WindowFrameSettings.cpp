#include "core/settings/WindowFrameSettings.h"

#include "core/settings/SettingsStore.h"

namespace vantelo {

QString WindowFrameSettings::restoreLogLine() const
{
    const QSizeF size = restoredSize();
    // Reals print as the settings file writes them (1280.0, 612.5).
    const auto print = [](double v) { return QString::fromStdString(Json(v).dump()); };
    return QStringLiteral("恢复窗口信息：width:") + print(size.width()) + QStringLiteral(",height:") +
           print(size.height());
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
