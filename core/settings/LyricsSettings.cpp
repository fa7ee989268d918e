#include "core/settings/LyricsSettings.h"

#include "core/settings/SettingsStore.h"

namespace vantelo {

Json LyricsSettings::toJson() const
{
    Json j;
    j["ignoreShortLyrics"] = ignoreShortLyrics;
    j["pipLyrics"] = jsonNameOf(pipLyrics);
    j["overlayLyrics"] = overlayLyrics;
    j["overlayLyricsHeightOffset"] = overlayLyricsHeightOffset;
    j["lockOverlayLyrics"] = lockOverlayLyrics;
    j["singleLineOverlayLyrics"] = singleLineOverlayLyrics;
    j["overlayLyricsColor"] = jsonOf(overlayLyricsColor);
    j["overlayLyricsFontSize"] = overlayLyricsFontSize;
    j["overlayLyricsWidthPercent"] = overlayLyricsWidthPercent;
    j["overlayLyricsLeftPercent"] = overlayLyricsLeftPercent;
    j["lyricsNotificationOffset"] = lyricsNotificationOffset;
    return j;
}

LyricsSettings LyricsSettings::fromJson(const Json& object)
{
    const JsonFields f(object);
    LyricsSettings s;
    s.ignoreShortLyrics = f.boolean("ignoreShortLyrics", false);
    s.pipLyrics = f.enumByName("pipLyrics", IosPipLyricsType::closed, IosPipLyricsType::closed);
    s.overlayLyrics = f.boolean("overlayLyrics", false);
    s.overlayLyricsHeightOffset = f.integer("overlayLyricsHeightOffset", 0);
    s.lockOverlayLyrics = f.boolean("lockOverlayLyrics", false);
    s.singleLineOverlayLyrics = f.boolean("singleLineOverlayLyrics", false);
    s.overlayLyricsColor = f.optionalInteger<qint64>("overlayLyricsColor");
    s.overlayLyricsFontSize = f.integer("overlayLyricsFontSize", 16);
    s.overlayLyricsWidthPercent = f.real("overlayLyricsWidthPercent", 0.1);
    s.overlayLyricsLeftPercent = f.real("overlayLyricsLeftPercent", 0.1);
    s.lyricsNotificationOffset = f.real("lyricsNotificationOffset", 0.0);
    return s;
}

VANTELO_DEFINE_SETTINGS_SECTION(LyricsSettings, lyricsSettings, saveLyricsSettings)

} // namespace vantelo
