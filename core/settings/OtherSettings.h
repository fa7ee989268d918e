#pragma once

#include "core/settings/ObservableValue.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsJson.h"

namespace vantelo {

// Whether the home recommendations are songs or albums.
enum class HomeSuggestionType { song, album };
template<>
struct EnumNames<HomeSuggestionType> {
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
    ObservableValue<int> rewindSeconds{15};
    bool rememberLongAudioSpeed = false;
    bool musicRoamingMode = false;
    bool tvMode = false;

    Json toJson() const;
    static OtherSettings fromJson(const Json& object);
    bool operator==(const OtherSettings&) const = default;
};

SectionHolder<OtherSettings>& otherSettingsHolder();
OtherSettings& otherSettings();
bool savePersonalizationSettings();

} // namespace vantelo
