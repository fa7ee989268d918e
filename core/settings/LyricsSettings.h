#pragma once

#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsFields.h"

#include <optional>

namespace vantelo {

// Picture-in-picture lyric style; stored by name.
enum class IosPipLyricsType { closed, singleLine, doubleLine };
template<>
struct EnumNames<IosPipLyricsType> {
    static constexpr std::array<std::string_view, 3> names{"closed", "singleLine", "doubleLine"};
};

// Section "lyrics": the desktop overlay lyric and the lyric notification.
struct LyricsSettings {
    static constexpr const char* sectionKey = "lyrics";

    bool ignoreShortLyrics = false;
    IosPipLyricsType pipLyrics = IosPipLyricsType::closed;
    bool overlayLyrics = false;
    int overlayLyricsHeightOffset = 0;
    bool lockOverlayLyrics = false;
    bool singleLineOverlayLyrics = false;
    std::optional<qint64> overlayLyricsColor;
    int overlayLyricsFontSize = 16;
    double overlayLyricsWidthPercent = 0.1; // fraction of the screen
    double overlayLyricsLeftPercent = 0.1;
    double lyricsNotificationOffset = 0.0; // seconds

    static const auto& fields()
    {
        static const auto table = settingsFields(
            field("ignoreShortLyrics", &LyricsSettings::ignoreShortLyrics),
            field("pipLyrics", &LyricsSettings::pipLyrics, byName(IosPipLyricsType::closed)),
            field("overlayLyrics", &LyricsSettings::overlayLyrics),
            field("overlayLyricsHeightOffset", &LyricsSettings::overlayLyricsHeightOffset),
            field("lockOverlayLyrics", &LyricsSettings::lockOverlayLyrics),
            field("singleLineOverlayLyrics", &LyricsSettings::singleLineOverlayLyrics),
            field("overlayLyricsColor", &LyricsSettings::overlayLyricsColor),
            field("overlayLyricsFontSize", &LyricsSettings::overlayLyricsFontSize),
            field("overlayLyricsWidthPercent", &LyricsSettings::overlayLyricsWidthPercent, realOnly),
            field("overlayLyricsLeftPercent", &LyricsSettings::overlayLyricsLeftPercent, realOnly),
            field("lyricsNotificationOffset", &LyricsSettings::lyricsNotificationOffset, realOnly));
        return table;
    }

    Json toJson() const;
    static LyricsSettings fromJson(const Json& object);
    bool operator==(const LyricsSettings&) const = default;
};


} // namespace vantelo
