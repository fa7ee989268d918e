#pragma once

#include "model/records/RowId.h"
#include "playback/lyrics/LyricDisplayLines.h"

#include <QString>
#include <memory>
#include <optional>

namespace vantelo {

// The display lines from one index to the end, sharing the song's lines
// instead of copying them.
class LyricLineRange {
public:
    LyricLineRange() = default;
    LyricLineRange(std::shared_ptr<const LyricDisplayLineList> lines, qsizetype from);

    qsizetype size() const { return m_lines ? m_lines->size() - m_from : 0; }
    bool isEmpty() const { return size() == 0; }
    const LyricDisplayLine& operator[](qsizetype i) const { return (*m_lines)[m_from + i]; }
    LyricDisplayLineList toList() const;
    bool sharesLines(const std::shared_ptr<const LyricDisplayLineList>& lines) const { return m_lines == lines; }

    // "[LyricDisplayLine{…}, …]"
    QString toString() const;
    bool operator==(const LyricLineRange& other) const;

private:
    std::shared_ptr<const LyricDisplayLineList> m_lines;
    qsizetype m_from = 0;
};

// The lyric lines at one playback position.
struct LyricsLines {
    int index = 0; // of the current line in the display lines
    RowKey rowKey; // the song's library row
    std::optional<QString> prevLine;
    std::optional<QString> currentLine;
    std::optional<QString> currentExtLine; // translation of the current line
    std::optional<QString> nextLine;
    LyricLineRange remainingLyrics; // the current line first

    // "LyricsLines{index: …, songId: <row key>, prevLine: …, currentLine: …,
    // currentExtLine: …, nextLine: …, remainingLyrics: […]}"
    QString toString() const;
    bool operator==(const LyricsLines&) const = default;
};

// Lines as the tracker hands them on: made once per line change and shared,
// never changed afterwards; null for none.
using SharedLyricsLines = std::shared_ptr<const LyricsLines>;

// Equal values (both none, or equal lines), cheaply when both share one record.
inline bool sameLines(const SharedLyricsLines& a, const SharedLyricsLines& b)
{
    return a == b || (a && b && *a == *b);
}

} // namespace vantelo
