#pragma once

#include "playback/lyrics/CurrentLyricsBloc.h"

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
// current one and the one ahead) are looked up.
class LyricLineFinder {
public:
    LyricLineFinder(CurrentLyricsBloc& holder, const LyricsSongView& song, const LyricLineSettingValues& settings);
    std::optional<LyricLineAt> lineAt(std::chrono::microseconds position) const;

private:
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
bool isSameLine(const SharedLyricsLines& lines, const LyricsSongView& song, const LyricLineAt& at);

} // namespace vantelo
