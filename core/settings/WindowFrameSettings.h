#pragma once

#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsFields.h"

#include <QSizeF>
#include <optional>

namespace vantelo {

// Section "window_frame_settings": the last main-window size.
struct WindowFrameSettings {
    static constexpr const char* sectionKey = "window_frame_settings";

    std::optional<double> width;
    std::optional<double> height;

    // The size the main window opens with: 1000 × 600 for missing values.
    QSizeF restoredSize() const { return {width.value_or(1000.0), height.value_or(600.0)}; }
    // "恢复窗口信息：width:1280.0,height:600.0", logged when the window is restored.
    QString restoreLogLine() const;

    static const auto& fields()
    {
        static const auto table = settingsFields(
            field("width", &WindowFrameSettings::width),
            field("height", &WindowFrameSettings::height));
        return table;
    }

    Json toJson() const;
    static WindowFrameSettings fromJson(const Json& object);
    bool operator==(const WindowFrameSettings&) const = default;
};


} // namespace vantelo
