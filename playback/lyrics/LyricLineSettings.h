#pragma once

#include "core/settings/CustomContentSettings.h"
#include "core/settings/GestureSettings.h"
#include "core/settings/LyricsSettings.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/ThemeSettings.h"

#include <QString>
#include <chrono>
#include <optional>

namespace vantelo {

class SettingsSections;

// What the current lyric line takes from the settings.
struct LyricLineSettingValues {
    bool ignoreShortLyrics = false;
    // "lyricsNotificationOffset" in whole milliseconds, truncated toward zero
    // (0.0009 s is no offset at all).
    std::chrono::milliseconds notificationOffset{0};
    bool preferTranslationLyricBar = false;
    std::optional<QString> lyricEndingTips;
    // The theme's "ignoreEmptyLine": what the display lines are built with.
    bool ignoreEmptyLine = ThemeSettings().ignoreEmptyLine;
};

// Keeps those values between position reports and reads the sections again
// only after one of them may have changed, so a report costs no settings
// lookups. Reads nothing until first asked (the sections load after start-up
// has created the holders).
class LyricLineSettings {
public:
    explicit LyricLineSettings(SettingsSections& settings);

    const LyricLineSettingValues& current()
    {
        // One by one: cheaper than comparing them gathered.
        if (m_lyrics.revision() != m_lyricsRead || m_gestures.revision() != m_gesturesRead
            || m_customContent.revision() != m_customContentRead || m_theme.revision() != m_themeRead)
            refresh();
        return m_values;
    }

private:
    void refresh();

    SectionHolder<LyricsSettings>& m_lyrics;
    SectionHolder<GestureSettings>& m_gestures;
    SectionHolder<CustomContentSettings>& m_customContent;
    SectionHolder<ThemeSettings>& m_theme;
    // The revisions last read; 0: never read.
    quint64 m_lyricsRead = 0;
    quint64 m_gesturesRead = 0;
    quint64 m_customContentRead = 0;
    quint64 m_themeRead = 0;
    LyricLineSettingValues m_values;
};

} // namespace vantelo
