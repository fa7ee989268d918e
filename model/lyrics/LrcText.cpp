/*
 * Reads LRC text into groups of texts per time, splits translations from their lines, writes both
 * back as LRC, and shifts time tags. lyricsToLrcText runs the whole path: parseLrc gathers, each
 * group is divided into main and translation, and writeLrcLines sorts and tags the result.
 * applyLyricsOffset bypasses the parser and edits the raw text, so that what lies between the tags
 * survives untouched.
 */
#include "model/lyrics/LrcText.h"

#include "model/lyrics/LrcTimeTag.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace vantelo {

namespace {

const QRegularExpression& wordTimePattern()
{
    // The lazy ".*?" stops at the first ">", so "<00:01.00>Hel<00:01.50>lo" becomes "Hello"; a
    // greedy match would also swallow "Hel".
    static const QRegularExpression pattern(QStringLiteral("<.*?>"));
    return pattern;
}

const QRegularExpression& bracketGroupPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\[.*?\\]"));
    return pattern;
}

const QRegularExpression& offsetTagPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\[\\d+:\\d+[:.]\\d+\\]"));
    return pattern;
}

template<typename Line>
void sortByTime(QList<Line>& lines)
{
    // Stable, so entries with the same time keep their input order.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.time < b.time; });
}

// "text【translation】" with the first "】" as the last character.
std::optional<std::pair<QString, QString>> bracketTranslation(const QString& text)
{
    const qsizetype open = text.indexOf(u'【');
    const qsizetype close = text.indexOf(u'】');
    // The closing bracket must end the text: "Hi【你好】" has open 2, close 5 and size 6 and splits,
    // while "a【b】c" stays whole.
    if (open < 0 || close < 0 || close != text.size() - 1 || open > close)
        return std::nullopt;
    return std::pair{text.left(open).trimmed(), text.mid(open + 1, close - open - 1)};
}

} // namespace

ParsedLrc parseLrc(const QString& text, bool ignoreEmptyLine)
{
    ParsedLrc parsed;
    // Maps a time to its index in linesByTime, so a repeated time joins the existing group.
    QHash<qint64, qsizetype> slotOfTime;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (line.isEmpty() || line.front() != u'[')
            continue;
        const qsizetype tagEnd = line.indexOf(u']');
        if (tagEnd < 0) {
            parsed.otherLines << line.toString();
            continue;
        }
        // Trimming also removes the "\r" of CRLF input; lines kept verbatim retain it.
        QString rest = line.mid(tagEnd + 1).trimmed().toString();
        // Checked before the time is read, so with ignoreEmptyLine a line such as "[ar:Name]" is
        // skipped too and does not reach otherLines.
        if (rest.isEmpty()) {
            if (ignoreEmptyLine)
                continue;
            rest = QStringLiteral(" ");
        }
        const std::optional<qint64> time = readLrcTimeTag(line.left(tagEnd + 1));
        if (!time) {
            parsed.otherLines << line.toString();
            continue;
        }
        rest.remove(wordTimePattern());
        rest.remove(bracketGroupPattern());
        const auto found = slotOfTime.constFind(*time);
        // An index equal to the current size marks a time not seen before; the append below makes
        // it valid.
        const qsizetype index = found != slotOfTime.cend() ? *found : parsed.linesByTime.size();
        if (index == parsed.linesByTime.size()) {
            slotOfTime.insert(*time, index);
            parsed.linesByTime.append(LrcTimedTexts{*time, {}});
        }
        parsed.linesByTime[index].texts << rest;
    }
    return parsed;
}

QString writeLrcLines(const QStringList& otherLines, QList<LrcOutputLine> lines)
{
    sortByTime(lines);
    QStringList out = otherLines;
    for (const LrcOutputLine& line : std::as_const(lines)) {
        const QString tag = lrcTimeTag(line.time);
        // The translation follows the main text under the same tag, so one main text and its
        // translation read back as a pair in lyricsToLrcText.
        for (const QString& main : line.mains)
            out << tag + main;
        if (line.translation)
            out << tag + *line.translation;
    }
    return out.join(u'\n');
}

LyricPair lyricsToLrcText(const QString& text, bool ignoreEmptyLine)
{
    ParsedLrc parsed = parseLrc(text, ignoreEmptyLine);
    if (parsed.linesByTime.isEmpty())
        return LyricPair{text, QString()};
    QList<LrcOutputLine> mains;
    QList<LrcOutputLine> translations;
    sortByTime(parsed.linesByTime);
    for (const LrcTimedTexts& entry : std::as_const(parsed.linesByTime)) {
        const QStringList& texts = entry.texts;
        // Three or more texts at one time all stay main text. The "【…】" form is tried only on a
        // text that stands alone, and texts[0] exists because parseLrc never leaves a group empty.
        if (texts.size() > 2) {
            mains.append({entry.time, texts, std::nullopt});
        } else if (texts.size() == 2) {
            mains.append({entry.time, {texts[0]}, std::nullopt});
            translations.append({entry.time, {}, texts[1]});
        } else if (const auto split = bracketTranslation(texts[0])) {
            mains.append({entry.time, {split->first}, std::nullopt});
            translations.append({entry.time, {}, split->second});
        } else {
            mains.append({entry.time, texts, std::nullopt});
        }
    }
    return LyricPair{writeLrcLines(parsed.otherLines, mains), writeLrcLines({}, translations)};
}

QString applyLyricsOffset(const QString& text, qint64 offsetMs)
{
    if (offsetMs == 0)
        return text;
    struct Occurrence {
        qsizetype start;
        qsizetype length;
        qint64 time;
    };
    QList<Occurrence> occurrences;
    auto matches = offsetTagPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // A tag with an overlong minutes or seconds field gives no time and stays in the text as
        // it is.
        if (const auto time = readLrcFractionTag(match.capturedView()))
            occurrences.append({match.capturedStart(), match.capturedLength(), *time});
    }
    if (occurrences.isEmpty())
        return text;

    // Indices sorted by time; occurrences itself must stay in text order for the rebuild below.
    QList<qsizetype> order(occurrences.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return occurrences[a].time < occurrences[b].time; });
    // Identical tag texts share the tag computed for the first of them.
    QHash<QStringView, QString> shifted;
    // The lowest time still free for a clamped tag. With an offset of 2000, tags at 500, 1000,
    // 2000 and 5000 ms become 0, 1, 2 and 3000: the third gives 0, which is below the floor of 2.
    qint64 floor = 0;
    for (const qsizetype i : std::as_const(order)) {
        const Occurrence& at = occurrences[i];
        const QStringView tag = QStringView(text).mid(at.start, at.length);
        // A tag repeated for a line and its translation must keep one shared time, or parseLrc
        // would no longer pair them.
        if (shifted.contains(tag))
            continue;
        qint64 time = at.time - offsetMs;
        if (time < floor)
            time = floor++;
        shifted.insert(tag, lrcTimeTag(time));
    }

    QString out;
    out.reserve(text.size() + occurrences.size() * 2);
    qsizetype copied = 0;
    for (const Occurrence& at : std::as_const(occurrences)) {
        out += QStringView(text).mid(copied, at.start - copied);
        out += shifted.value(QStringView(text).mid(at.start, at.length));
        copied = at.start + at.length;
    }
    out += QStringView(text).mid(copied);
    return out;
}

} // namespace vantelo
