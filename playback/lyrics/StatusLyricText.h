#pragma once

#include "playback/lyrics/CurrentLyricsBloc.h"
#include "playback/lyrics/LyricLineIndex.h"

namespace vantelo {

// The lines of the current song at `position` (plus the song's lyric offset),
// or none when there is nothing new: no song, no lines, short lyrics ignored,
// a position of 0 ms or less, or the line the holder already shows.
std::optional<LyricsLines> statusLyricText(CurrentLyricsBloc& holder, std::chrono::microseconds position);

// The display line at a position, under the same rules as statusLyricText.
struct LyricLineAt {
    const std::shared_ptr<const LyricDisplayLineList>* lines;
    qsizetype index;
};

// Looks up display lines of one song for one position report: the cached
// lines and the shown line are read once, however many positions (the
// current one and the one ahead) are looked up. Inline: it runs at every
// report.
class LyricLineFinder {
public:
    LyricLineFinder(CurrentLyricsBloc& holder, const LyricsSongView& song, const LyricLineSettingValues& settings)
        : m_lines(holder.m_displayLines.linesFor(song.lyricPair, settings.ignoreEmptyLine)),
          m_starts(holder.m_displayLines.starts()),
          m_lyricOffset(song.lyricOffset)
    {
        m_shown = !m_lines->isEmpty() && !(settings.ignoreShortLyrics && m_lines->size() < kShortLyricsLines);
        const SharedLyricsLines& shown = holder.currentLines();
        m_shownIndex = shown ? shown->index : -1;
    }

    // `hint`: the index this kind of lookup found last (any value will do);
    // set to the index found.
    std::optional<LyricLineAt> lineAt(std::chrono::microseconds position, qsizetype& hint) const
    {
        if (!m_shown)
            return std::nullopt;
        const qint64 time = std::chrono::duration_cast<std::chrono::milliseconds>(position).count();
        if (time <= 0)
            return std::nullopt;
        const qsizetype index = lineIndexAt(m_starts, time + m_lyricOffset, hint);
        if (index == m_shownIndex)
            return std::nullopt;
        return LyricLineAt{&m_lines, index};
    }

private:
    static constexpr qsizetype kShortLyricsLines = 5;

    const std::shared_ptr<const LyricDisplayLineList>& m_lines;
    const std::vector<qint64>& m_starts;
    qint64 m_lyricOffset;
    bool m_shown;
    qsizetype m_shownIndex; // -1: none shown
};

// The lines at a display line, made once and shared from then on.
SharedLyricsLines lyricsLinesAt(CurrentLyricsBloc& holder, const LyricsSongView& song, const LyricLineAt& at,
                                const LyricLineSettingValues& settings);

// Whether `lines` were made at that very line (same song, display lines and index).
inline bool isSameLine(const SharedLyricsLines& lines, const LyricsSongView& song, const LyricLineAt& at)
{
    if (!lines || lines->index != at.index || !lines->remainingLyrics.sharesLines(*at.lines))
        return false;
    // The id is usually the very string the lines were made with.
    const QString& id = lines->rowKey.text();
    const QString& songKey = song.rowKey.text();
    return (id.constData() == songKey.constData() && id.size() == songKey.size()) || id == songKey;
}

} // namespace vantelo
