/*
 * Builds timed display lines from a lyric pair and caches the last result. The main text supplies
 * the lines and their order, the translation is joined by time, and each end is derived from the
 * following start. The cache rebuilds the lines and their start times together, only when the
 * texts or the empty-line setting differ.
 */
#include "playback/lyrics/LyricDisplayLines.h"

#include <QHash>
#include <algorithm>

namespace vantelo {

namespace {

constexpr qint64 kLastLineLength = 5'000;

// Same text, cheaply when both share one buffer (the usual case: the song's pair unchanged).
bool sameText(const QString& a, const QString& b)
{
    return (a.size() == b.size() && a.constData() == b.constData()) || a == b;
}

} // namespace

QString LyricDisplayLine::toString() const
{
    return QStringLiteral("LyricDisplayLine{start: %1, end: %2, main: ").arg(start).arg(end) + main
           + QStringLiteral(", extra: ") + extra + u'}';
}

LyricDisplayLineList buildLyricDisplayLines(const LyricPair& pair, bool ignoreEmptyLine)
{
    ParsedLrc main = parseLrc(pair.main, ignoreEmptyLine);
    // The end times below rely on ascending starts; a stable sort also keeps entries of equal time
    // in their text order.
    std::stable_sort(main.linesByTime.begin(), main.linesByTime.end(),
                     [](const LrcTimedTexts& a, const LrcTimedTexts& b) { return a.time < b.time; });
    QHash<qint64, QString> translations;
    if (!pair.translation.isEmpty()) {
        // Keyed by exact millisecond: of several entries at one time the last one wins, and a main
        // line without a match gets an empty translation.
        for (const LrcTimedTexts& entry : parseLrc(pair.translation, ignoreEmptyLine).linesByTime)
            translations.insert(entry.time, entry.texts.constFirst());
    }

    LyricDisplayLineList lines;
    for (const LrcTimedTexts& entry : std::as_const(main.linesByTime)) {
        const QString extra = translations.value(entry.time);
        for (const QString& text : entry.texts)
            lines.append(LyricDisplayLine{text, extra, entry.time, 0});
    }
    // Texts sharing a time give all but the last of them zero length: a and b at 1000 and c at
    // 3000 become [1000, 1000), [1000, 3000) and [3000, 8000).
    for (qsizetype i = 0; i < lines.size(); ++i)
        lines[i].end = i + 1 < lines.size() ? lines[i + 1].start : lines[i].start + kLastLineLength;
    return lines;
}

const std::shared_ptr<const LyricDisplayLineList>&
LyricDisplayLinesCache::refreshFor(const std::optional<LyricPair>& pair, bool ignoreEmptyLine)
{
    const bool same = m_lines && ignoreEmptyLine == m_ignoreEmptyLine && pair.has_value() == m_pair.has_value()
                      && (!pair || (sameText(pair->main, m_pair->main) && sameText(pair->translation, m_pair->translation)));
    if (!same) {
        // A new list is made rather than the held one changed, so ranges still sharing the old
        // list keep their lines.
        m_lines = std::make_shared<const LyricDisplayLineList>(pair ? buildLyricDisplayLines(*pair, ignoreEmptyLine)
                                                                     : LyricDisplayLineList{});
        m_ignoreEmptyLine = ignoreEmptyLine;
        // Must stay index for index with m_lines, since a position found in the starts is used as
        // a line index.
        m_starts.clear();
        m_starts.reserve(m_lines->size());
        for (const LyricDisplayLine& line : *m_lines)
            m_starts.push_back(line.start);
    }
    // Holding the caller's strings makes the next comparison a pointer check.
    m_pair = pair;
    return m_lines;
}

} // namespace vantelo
