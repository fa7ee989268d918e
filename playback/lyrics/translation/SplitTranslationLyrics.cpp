/*
 * Splits lyric lines that carry their translation behind the text. A first pass sorts the times:
 * those with two or more texts and those with a 【…】 part are settled at once, the rest become
 * candidates with every cut at a space. The candidates then vote on whether Latin text comes
 * first, and a second pass cuts those that agree with the vote.
 */
#include "playback/lyrics/translation/SplitTranslationLyrics.h"

#include "model/lyrics/LrcText.h"
#include "playback/lyrics/translation/TranslationLyrics.h"

#include <cmath>

namespace vantelo {

namespace {

// A line that may hold its translation after its text.
struct CandidateLine {
    qsizetype slot; // in the output lines
    QString text;
    QList<TranslationLyrics> cuts;
    double signedRatio = 0.0; // of the first most lopsided cut
};

CandidateLine candidateOf(qsizetype slot, const QString& text)
{
    CandidateLine line{slot, text, {}, 0.0};
    const QStringList words = text.split(u' ');
    double largest = 0.0;
    for (qsizetype k = 0; k < words.size(); ++k) {
        // "Hello world 你好世界" gives three cuts with the ratios -0.71 (empty text before the cut),
        // 0.44 and 1, so signedRatio ends as 1 and the last cut wins.
        TranslationLyrics cut{words.mid(0, k).join(u' '), words.mid(k).join(u' ')};
        const double ratio = cut.diffRatio();
        if (std::abs(ratio) > largest) {
            largest = std::abs(ratio);
            line.signedRatio = ratio;
        }
        line.cuts.append(std::move(cut));
    }
    return line;
}

// The cut with the greatest difference; the later (longer text) among equals.
const TranslationLyrics& chosenCut(const CandidateLine& line)
{
    // Index 0 exists because split returns at least one word, even for an empty text.
    qsizetype best = 0;
    for (qsizetype k = 1; k < line.cuts.size(); ++k) {
        if (std::abs(line.cuts[k].diffRatio()) >= std::abs(line.cuts[best].diffRatio()))
            best = k;
    }
    return line.cuts[best];
}

} // namespace

QString splitTranslationLyrics(const QString& text, bool ignoreEmptyLine)
{
    const ParsedLrc parsed = parseLrc(text, ignoreEmptyLine);
    if (parsed.linesByTime.isEmpty())
        return text;

    QList<LrcOutputLine> lines;
    QList<CandidateLine> candidates;
    for (const LrcTimedTexts& entry : parsed.linesByTime) {
        const QStringList& texts = entry.texts;
        if (texts.size() > 2) {
            lines.append({entry.time, texts, std::nullopt});
            continue;
        }
        if (texts.size() == 2) {
            lines.append({entry.time, {texts[0]}, texts[1]});
            continue;
        }
        const QString& single = texts[0];
        const qsizetype open = single.indexOf(u'【');
        const qsizetype close = open < 0 ? -1 : single.indexOf(u'】', open + 1);
        // "Hello【你好】" has its brackets at 5 and 8, giving "Hello" and "你好". Without a closing
        // bracket the line becomes a candidate instead.
        if (close >= 0) {
            lines.append({entry.time, {single.left(open).trimmed()}, single.mid(open + 1, close - open - 1)});
            continue;
        }
        // Appended uncut first; the slot stays valid because lines only grows until the second
        // pass.
        lines.append({entry.time, {single}, std::nullopt});
        candidates.append(candidateOf(lines.size() - 1, single));
    }

    qsizetype latinFirst = 0;
    for (const CandidateLine& line : std::as_const(candidates))
        latinFirst += line.signedRatio > 0 ? 1 : 0;
    // A tie is no majority: 2 of 3 candidates pass, 2 of 4 do not.
    const bool latinFirstMajority = latinFirst > candidates.size() - latinFirst;

    qsizetype unsplit = 0;
    for (const CandidateLine& line : std::as_const(candidates)) {
        const bool splits = line.signedRatio >= 0 ? latinFirstMajority : !latinFirstMajority;
        const TranslationLyrics& cut = chosenCut(line);
        if (splits && !cut.lyric.trimmed().isEmpty() && !cut.translation.trimmed().isEmpty()) {
            lines[line.slot].mains = {cut.lyric};
            lines[line.slot].translation = cut.translation;
        } else {
            ++unsplit;
        }
    }
    // Measured against all times, not just the candidates: 6 unsplit of 10 gives back the original
    // text, bracket splits included, while 5 of 10 is still written out.
    if (double(unsplit) / double(parsed.linesByTime.size()) > 0.5)
        return text;
    return writeLrcLines(parsed.otherLines, std::move(lines));
}

} // namespace vantelo
