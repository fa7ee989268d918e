/*
 * Formats the restored window size for the log and supplies the JSON conversion of
 * WindowFrameSettings.
 */
#include "core/settings/WindowFrameSettings.h"

#include "core/settings/SettingsSections.h"

namespace vantelo {

QString WindowFrameSettings::restoreLogLine() const
{
    // Goes through restoredSize(), so a missing width is logged as its default of 1000.
    const QSizeF size = restoredSize();
    return QStringLiteral("恢复窗口信息：width:") + realText(size.width()) + QStringLiteral(",height:") +
           realText(size.height());
}

VANTELO_SETTINGS_FIELDS_JSON(WindowFrameSettings)


} // namespace vantelo
