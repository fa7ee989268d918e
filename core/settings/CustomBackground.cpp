/*
 * Derives the background image from the theme settings: the path is chosen first, then checked on
 * disk, and a default-constructed result stands for the built-in asset.
 */
#include "core/settings/CustomBackground.h"

#include <QFileInfo>
#include <cmath>

namespace vantelo {

double customBackgroundBlurLevel(const ThemeSettings& theme) { return theme.customBackgroundBlur.value_or(0.0); }

BackgroundImage customBackgroundImage(const ThemeSettings& theme)
{
    if (!theme.customBackground)
        return {};
    QString path = *theme.customBackground;
    const double blur = customBackgroundBlurLevel(theme); // NaN compares false: no blur
    if (blur > 0) {
        // The blur is truncated, so 0.4 gives "bg_0.jpg"; "bg.png" keeps its ending and becomes
        // "bg.png_12.jpg".
        const QString suffix = QStringLiteral("_") + QString::number(qint64(std::trunc(blur))) + QStringLiteral(".jpg");
        if (path.endsWith(QLatin1String(".jpg")))
            path.chop(4);
        path += suffix;
    }
    if (!QFileInfo::exists(path))
        return {};
    return {false, path};
}

} // namespace vantelo
