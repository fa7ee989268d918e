/*
 * Holds the gesture switches and the table that ties each one to its JSON key. The JSON conversion
 * declared at the end works from that table, so a switch left out of it would be neither saved nor
 * loaded.
 */
#pragma once

#include "core/settings/ObservableValue.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsFields.h"

namespace vantelo {

// Section "gesture_settings": double-tap and slide gestures.
struct GestureSettings {
    static constexpr const char* sectionKey = "gesture_settings";

    // The three double-tap switches are observable values, the two below plain bools; the field
    // table lists both sorts alike.
    ObservableValue<bool> doubleTapBarCover{false};
    ObservableValue<bool> doubleTapBarLyric{false};
    ObservableValue<bool> doubleTapNowPlayingList{false};
    bool preferTranslationLyricBar = false;
    bool enableMusicBarSlideUpGesture = true;

    static const auto& fields()
    {
        // Built once, on the first call, then shared.
        static const auto table = settingsFields(
            field("doubleTapBarCover", &GestureSettings::doubleTapBarCover),
            field("doubleTapBarLyric", &GestureSettings::doubleTapBarLyric),
            field("doubleTapNowPlayingList", &GestureSettings::doubleTapNowPlayingList),
            field("preferTranslationLyricBar", &GestureSettings::preferTranslationLyricBar),
            field("enableMusicBarSlideUpGesture", &GestureSettings::enableMusicBarSlideUpGesture));
        return table;
    }

    Json toJson() const;
    static GestureSettings fromJson(const Json& object);
    bool operator==(const GestureSettings&) const = default;
};


} // namespace vantelo
