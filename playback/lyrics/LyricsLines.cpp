/*
 * Implements a range that shares a display line list and begins at an offset, and the text form of
 * a lyrics record. Ranges compare by content, not by identity.
 */
#include "playback/lyrics/LyricsLines.h"

#include "core/bloc/TextForm.h"

namespace vantelo {

LyricLineRange::LyricLineRange(std::shared_ptr<const LyricDisplayLineList> lines, qsizetype from)
    : m_lines(std::move(lines)), m_from(from)
{
}

LyricDisplayLineList LyricLineRange::toList() const { return m_lines ? m_lines->mid(m_from) : LyricDisplayLineList{}; }

QString LyricLineRange::toString() const { return printed(toList()); }

bool LyricLineRange::operator==(const LyricLineRange& other) const
{
    // Equal sizes also keep other[i] within bounds in the loop below.
    if (size() != other.size())
        return false;
    // Two ranges over one list from one offset need no line-by-line comparison. Lists rebuilt with
    // the same content fail this test and are compared line by line.
    if (m_lines == other.m_lines && m_from == other.m_from)
        return true;
    for (qsizetype i = 0; i < size(); ++i) {
        if ((*this)[i] != other[i])
            return false;
    }
    return true;
}

QString LyricsLines::toString() const
{
    return QStringLiteral("LyricsLines{index: ") + printed(index) + QStringLiteral(", songId: ") + rowKey.text()
           + QStringLiteral(", prevLine: ") + printed(prevLine) + QStringLiteral(", currentLine: ")
           + printed(currentLine) + QStringLiteral(", currentExtLine: ") + printed(currentExtLine)
           + QStringLiteral(", nextLine: ") + printed(nextLine) + QStringLiteral(", remainingLyrics: ")
           + remainingLyrics.toString() + u'}';
}

} // namespace vantelo
