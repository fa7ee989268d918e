/*
 * Describes the interface switches as one record whose defaults, stored keys and JSON form sit
 * side by side. The table returned by fields() drives both directions: writing walks it in order,
 * and reading starts from a default record and overwrites the keys that are present. No field is
 * required, so an empty JSON object reads as the defaults below.
 */
#pragma once

#include "core/settings/ObservableValue.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsFields.h"

namespace vantelo {

// Whether the home recommendations are songs or albums.
enum class HomeSuggestionType { song, album };
template<>
struct EnumNames<HomeSuggestionType> {
    // The section stores this enumeration by index, so inserting or reordering values would change
    // the meaning of saved settings; append new ones, here and in the enum.
    static constexpr std::array<std::string_view, 2> names{"song", "album"};
};

// Section "personalization": behaviour switches of the interface.
struct OtherSettings {
    static constexpr const char* sectionKey = "personalization";

    bool autoOpenPlayingPage = true;
    bool autoKeepScreenOn = true;
    bool allowPlayWithOtherApps = false;
    bool showHomeSuggestion = false;
    HomeSuggestionType homeSuggestionType = HomeSuggestionType::song;
    bool artistGrid = false;
    bool showTitleInControlBar = false;
    bool doubleClickToPlay = false;
    // Observable so that screens can follow a change. Listeners belong to this one object: a
    // copied record starts with the same seconds but no listeners.
    ObservableValue<int> rewindSeconds{15};
    bool rememberLongAudioSpeed = false;
    bool musicRoamingMode = false;
    bool tvMode = false;

    static const auto& fields()
    {
        // Built once, on the first call. A new member needs a row here too, or it is neither saved
        // nor restored.
        static const auto table = settingsFields(
            field("autoOpenPlayingPage", &OtherSettings::autoOpenPlayingPage),
            field("autoKeepScreenOn", &OtherSettings::autoKeepScreenOn),
            field("allowPlayWithOtherApps", &OtherSettings::allowPlayWithOtherApps),
            field("showHomeSuggestion", &OtherSettings::showHomeSuggestion),
            field("homeSuggestionType", &OtherSettings::homeSuggestionType),
            field("artistGrid", &OtherSettings::artistGrid),
            field("showTitleInControlBar", &OtherSettings::showTitleInControlBar),
            field("doubleClickToPlay", &OtherSettings::doubleClickToPlay),
            field("rewindSeconds", &OtherSettings::rewindSeconds),
            field("rememberLongAudioSpeed", &OtherSettings::rememberLongAudioSpeed),
            field("musicRoamingMode", &OtherSettings::musicRoamingMode),
            field("tvMode", &OtherSettings::tvMode));
        return table;
    }

    Json toJson() const;
    static OtherSettings fromJson(const Json& object);
    // Compares rewindSeconds by value; listeners play no part.
    bool operator==(const OtherSettings&) const = default;
};


} // namespace vantelo
