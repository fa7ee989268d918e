#pragma once

#include "core/settings/ObservableValue.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsJson.h"

namespace vantelo {

// Section "gesture_settings": double-tap and slide gestures.
struct GestureSettings {
    static constexpr const char* sectionKey = "gesture_settings";

    ObservableValue<bool> doubleTapBarCover{false};
    ObservableValue<bool> doubleTapBarLyric{false};
    ObservableValue<bool> doubleTapNowPlayingList{false};
    bool preferTranslationLyricBar = false;
    bool enableMusicBarSlideUpGesture = true;

    Json toJson() const;
    static GestureSettings fromJson(const Json& object);
    bool operator==(const GestureSettings&) const = default;
};

SectionHolder<GestureSettings>& gestureSettingsHolder();
GestureSettings& gestureSettings();
bool saveGestureSettings();

} // namespace vantelo
