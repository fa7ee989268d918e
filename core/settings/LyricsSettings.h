/*
 * Holds the lyric display options and the table that ties them to JSON keys. Most fields use the
 * default conversion; the picture-in-picture style goes through its own form, which accepts two
 * stored shapes and writes one.
 */
#pragma once

#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsFields.h"

#include <optional>

namespace vantelo {

// Picture-in-picture lyric style; stored by index.
enum class IosPipLyricsType { closed, singleLine, doubleLine };
template<>
struct EnumNames<IosPipLyricsType> {
    // Must keep the enum's order. As the style is stored by index, reordering the enum would also
    // change the meaning of values already saved.
    static constexpr std::array<std::string_view, 3> names{"closed", "singleLine", "doubleLine"};
};

// "pipLyrics" is written as its index; earlier versions wrote the name, so a
// name still reads (an unknown one as closed).
struct PipLyricsForm {
    using Value = IosPipLyricsType;
    // A section read with a name is written back with an index: "doubleLine" becomes 2 at the next
    // save.
    Json write(IosPipLyricsType value) const { return jsonIndexOf(value); }
    std::optional<IosPipLyricsType> read(const JsonFields& in, std::string_view key) const
    {
        // The raw value is examined first because its JSON type decides how to read it.
        const Json* stored = in.find(key);
        // "singleLine" gives singleLine and an unrecognised text gives closed, so an old name
        // can't fail the section.
        if (stored && stored->is_string())
            return enumFromName<IosPipLyricsType>(stored->get<std::string>()).value_or(IosPipLyricsType::closed);
        // Reached for numbers and also for a missing key, where the pointer is null.
        return in.optionalEnumByIndex<IosPipLyricsType>(key);
    }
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
    // Optional, so that no chosen colour stays distinct from a stored 0.
    std::optional<qint64> overlayLyricsColor;
    int overlayLyricsFontSize = 16;
    double overlayLyricsWidthPercent = 0.1; // fraction of the screen
    double overlayLyricsLeftPercent = 0.1;
    double lyricsNotificationOffset = 0.0; // seconds

    static const auto& fields()
    {
        // A field must be listed here to be saved and loaded; the member's initialiser alone does
        // not give it a key.
        static const auto table = settingsFields(
            field("ignoreShortLyrics", &LyricsSettings::ignoreShortLyrics),
            field("pipLyrics", &LyricsSettings::pipLyrics, PipLyricsForm{}),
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
    // Compares every member, including any that has no entry in the table.
    bool operator==(const LyricsSettings&) const = default;
};


} // namespace vantelo
