#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vantelo {

// LRC, the one lyric text format of the application: lyrics from servers, from
// the custom lyrics interface, saved by the user and machine translations.

// The texts of all lines that carry one time, in input order.
struct LrcTimedTexts {
    qint64 time = 0; // milliseconds
    QStringList texts;
    bool operator==(const LrcTimedTexts&) const = default;
};

// LRC text as read: bracketed lines whose first group is no time tag (title,
// artist, offset tags ...) verbatim and in input order, and the timed lines
// gathered by time in order of first appearance (not sorted).
struct ParsedLrc {
    QStringList otherLines;
    QList<LrcTimedTexts> linesByTime;
    bool operator==(const ParsedLrc&) const = default;
};

// Lyrics made ready for display: the main text (other lines first, then one
// line per untranslated text) and the translation text (one line per
// translated text), both with written tags and sorted by time. An empty
// translation means none.
struct LyricPair {
    QString main;
    QString translation;
    bool operator==(const LyricPair&) const = default;
};

// One output line group: a time, its main texts and an optional translation.
struct LrcOutputLine {
    qint64 time = 0;
    QStringList mains;
    std::optional<QString> translation;
};

// Reads LRC text. A line counts only when it begins with "["; its time is that
// of its first bracket group, and every further bracketed or angle-bracketed
// group is dropped from its text. A line with nothing after its first group is
// skipped when `ignoreEmptyLine`, else it holds a single blank.
ParsedLrc parseLrc(const QString& text, bool ignoreEmptyLine);

// Separates translations (a second text at the same time, or "text【translation】")
// from their lines. Text without timed lines is the main text unchanged.
// `ignoreEmptyLine` as for parseLrc.
LyricPair lyricsToLrcText(const QString& text, bool ignoreEmptyLine);

// Shifts every "[m:s.f]" tag by `offsetMs` (positive: lines appear earlier).
// Each tag is shifted once; times pushed below zero become 0 ms, 1 ms, 2 ms ...
// in their previous order. "[m:s]" tags and other text stay.
QString applyLyricsOffset(const QString& text, qint64 offsetMs);

// The other lines, then for each time in ascending order each main text and
// the translation, all with the written tag; joined by "\n".
QString writeLrcLines(const QStringList& otherLines, QList<LrcOutputLine> lines);

} // namespace vantelo
