#include "playback/lyrics/LyricLineSettings.h"

#include "core/settings/SettingsSections.h"
#include "playback/lyrics/LyricDisplayLines.h"

#include <algorithm>
#include <cmath>

namespace vantelo {

namespace {
constexpr double kMaxOffsetMs = 1e12; // far beyond any song, well inside qint64
} // namespace

LyricLineSettings::LyricLineSettings(SettingsSections& settings)
    : m_lyrics(settings.lyrics), m_gestures(settings.gesture), m_customContent(settings.customContent),
      m_theme(settings.theme)
{
}

void LyricLineSettings::refresh()
{
    const LyricsSettings& lyrics = m_lyrics.read();
    m_values.ignoreShortLyrics = lyrics.ignoreShortLyrics;
    // Bounded first: a hand-edited settings file may hold any number.
    const double offsetMs = lyrics.lyricsNotificationOffset * 1000.0;
    const double bounded = std::isfinite(offsetMs) ? std::clamp(offsetMs, -kMaxOffsetMs, kMaxOffsetMs) : 0.0;
    m_values.notificationOffset = std::chrono::milliseconds(static_cast<qint64>(bounded));
    m_values.preferTranslationLyricBar = m_gestures.read().preferTranslationLyricBar;
    m_values.lyricEndingTips = m_customContent.read().lyricEndingTips;
    m_values.ignoreEmptyLine = ignoresEmptyLyricLines(m_theme);
    // Taken after reading: a section read before it was loaded throws above
    // and is read again at the next report.
    m_lyricsRead = m_lyrics.revision();
    m_gesturesRead = m_gestures.revision();
    m_customContentRead = m_customContent.revision();
    m_themeRead = m_theme.revision();
}

} // namespace vantelo
