#pragma once

#include "core/settings/ThemeSettings.h"

#include <QString>

namespace vantelo {

// The image shown as the custom background: a file, or the built-in asset.
struct BackgroundImage {
    static constexpr const char* builtInAsset = "assets/images/background.png";

    bool builtIn = true;
    QString filePath; // set when not built in; shown at scale 1.0

    bool operator==(const BackgroundImage&) const = default;
};

// "customBackgroundBlur", 0.0 when none.
double customBackgroundBlurLevel(const ThemeSettings& theme);

// The stored background, or its pre-blurred copy ("bg.jpg" with blur 12.7 is
// "bg_12.jpg") when a blur is set; the built-in asset when there is no path or
// the file does not exist.
BackgroundImage customBackgroundImage(const ThemeSettings& theme);

} // namespace vantelo
