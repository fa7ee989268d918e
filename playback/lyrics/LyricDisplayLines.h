#pragma once

#include "core/settings/SectionHolder.h"
#include "core/settings/ThemeSettings.h"
#include "model/lyrics/LrcText.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace vantelo {

// One line of lyrics as the lyric views show it: the main text, its
// translation (empty when none) and the time it is current, [start, end).
struct LyricDisplayLine {
    QString main;
    QString extra;
    qint64 start = 0; // milliseconds
    qint64 end = 0;

    // "LyricDisplayLine{start: …, end: …, main: …, extra: …}"
    QString toString() const;
    bool operator==(const LyricDisplayLine&) const = default;
};

using LyricDisplayLineList = QList<LyricDisplayLine>;

// The display lines of a lyric pair: one per timed text of the main text, in
// time order, each with the translation at its time; a line ends where the
// next one starts, the last one 5,000 ms after its start. No timed lines (or
// no pair): none. `ignoreEmptyLine` as for parseLrc.
LyricDisplayLineList buildLyricDisplayLines(const LyricPair& pair, bool ignoreEmptyLine);

// The theme's "ignoreEmptyLine", or its default while the section is not
// loaded: screens drawn before the settings load still get lines rather than
// an exception.
inline bool ignoresEmptyLyricLines(const SectionHolder<ThemeSettings>& theme)
{
    return theme.isLoaded() ? theme.read().ignoreEmptyLine : ThemeSettings().ignoreEmptyLine;
}

// Keeps the display lines of the last lyric pair asked for, so following the
// position does not rebuild them at every report.
class LyricDisplayLinesCache {
public:
    const std::shared_ptr<const LyricDisplayLineList>& linesFor(const std::optional<LyricPair>& pair,
                                                                bool ignoreEmptyLine)
    {
        // Usually the song's pair is the one held, buffers and all.
        if (m_lines && ignoreEmptyLine == m_ignoreEmptyLine && holdsBuffersOf(pair))
            return m_lines;
        return refreshFor(pair, ignoreEmptyLine);
    }
    // The start times of the last lines returned, side by side, so a position
    // lookup searches a compact array instead of whole lines.
    const std::vector<qint64>& starts() const { return m_starts; }

private:
    bool holdsBuffersOf(const std::optional<LyricPair>& pair) const
    {
        if (!pair || !m_pair)
            return !pair && !m_pair;
        return pair->main.constData() == m_pair->main.constData() && pair->main.size() == m_pair->main.size()
               && pair->translation.constData() == m_pair->translation.constData()
               && pair->translation.size() == m_pair->translation.size();
    }
    const std::shared_ptr<const LyricDisplayLineList>& refreshFor(const std::optional<LyricPair>& pair,
                                                                  bool ignoreEmptyLine);

    std::optional<LyricPair> m_pair;
    bool m_ignoreEmptyLine = false; // what the held lines were built with
    std::shared_ptr<const LyricDisplayLineList> m_lines;
    std::vector<qint64> m_starts;
};

} // namespace vantelo
