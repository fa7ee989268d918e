/*
 * Checks how lyrics in LRC form are read, written, normalised and shifted in time. parseLrc
 * gathers texts under their time in milliseconds and keeps other lines apart, lyricsToLrcText
 * gives a main text and a translation with uniform tags, and applyLyricsOffset moves the tags
 * inside the text. Several tests feed written text back in, because what is stored once must read
 * the same later.
 */
#include "core/settings/ThemeSettings.h"
#include "model/lyrics/LrcText.h"
#include "model/lyrics/LrcTimeTag.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

struct ReadCase {
    const char* name;
    const char* text;
    bool ignoreEmptyLine;
    QList<LrcTimedTexts> timed;
    QStringList other;
};

QString q(const char* text) { return QString::fromUtf8(text); }

// Normalising as with the theme's default "ignoreEmptyLine".
LyricPair normalised(const QString& text) { return lyricsToLrcText(text, ThemeSettings().ignoreEmptyLine); }

} // namespace

TEST(LrcReading, TagsTextsAndOtherLines)
{
    // The fraction is read as decimals of a second: .5 is 500 ms, .34 is 340 and .0349 is cut to
    // 34. Minutes and seconds may pass 59 and are simply added up, so [61:75.1] is 3,660,000 +
    // 75,100 = 3,735,100 ms. Only the first tag of a line gives its time; further ones are removed
    // from the text.
    const QList<ReadCase> cases{
        {"two-digit fraction is hundredths", "[00:12.34]a", true, {{12'340, {"a"}}}, {}},
        {"three digits", "[00:12.340]a", true, {{12'340, {"a"}}}, {}},
        {"one digit is tenths", "[01:02.5]a", true, {{62'500, {"a"}}}, {}},
        {"leading zero", "[00:12.034]a", true, {{12'034, {"a"}}}, {}},
        {"digits past the third dropped", "[00:12.0349]a", true, {{12'034, {"a"}}}, {}},
        {"colon before the fraction", "[00:12:34]a", true, {{12'340, {"a"}}}, {}},
        {"no fraction", "[00:12]a", true, {{12'000, {"a"}}}, {}},
        {"seconds past 59, minutes past 59", "[61:75.1]a", true, {{61 * 60'000 + 75'100, {"a"}}}, {}},
        {"second tag dropped with other groups", "[00:01.00][00:05.00]te<00:01.2>xt", true, {{1'000, {"text"}}}, {}},
        {"leading blank skips the line", " [00:01.00]a\n[00:02.00]b", true, {{2'000, {"b"}}}, {}},
        {"empty rest skipped", "[00:05.00]\n[00:06.00] b \r", true, {{6'000, {"b"}}}, {}},
        {"empty rest kept as a blank", "[00:05.00]\n[ti:Song]", false, {{5'000, {" "}}}, {"[ti:Song]"}},
        {"tags only give an empty text", "[00:12.00][00:15.00]", true, {{12'000, {""}}}, {}},
        {"same time gathered, first appearance order", "[00:09.00]z\n[00:03.00]a\n[00:09.00]y", true,
         {{9'000, {"z", "y"}}, {3'000, {"a"}}}, {}},
        {"other lines verbatim", "[ti:Song] x\r\n[ar: A ] y\nplain\n[00:01]a", true, {{1'000, {"a"}}},
         {"[ti:Song] x\r", "[ar: A ] y"}},
        {"unclosed bracket", "[00:01.00 a", true, {}, {"[00:01.00 a"}},
        {"huge minutes are no time", "[1234567890123:00.00]a", true, {}, {"[1234567890123:00.00]a"}},
    };
    for (const ReadCase& c : cases) {
        const ParsedLrc parsed = parseLrc(q(c.text), c.ignoreEmptyLine);
        // Compared as a list, so the order counts: 9 s stays ahead of 3 s when it came first. A
        // plain line without a bracket ends up in neither result.
        EXPECT_EQ(parsed.linesByTime, c.timed) << c.name;
        EXPECT_EQ(parsed.otherLines, c.other) << c.name;
    }
}

TEST(LrcWriting, ThreeDigitsAndTotalMinutesReadBack)
{
    EXPECT_EQ(lrcTimeTag(0), "[00:00.000]");
    EXPECT_EQ(lrcTimeTag(5), "[00:00.005]");
    EXPECT_EQ(lrcTimeTag(12'340), "[00:12.340]");
    EXPECT_EQ(lrcTimeTag(61 * 60'000 + 5'000), "[61:05.000]");
    // A time below zero is written as zero, as the tag has no sign.
    EXPECT_EQ(lrcTimeTag(-3), "[00:00.000]");
    // Minutes are not carried into hours: the last value, 6,000,007 ms, is written with 100
    // minutes and must still be read back.
    for (const qint64 ms : {0LL, 1LL, 34LL, 999LL, 59'999LL, 3'600'000LL, 6'000'000LL + 7LL})
        EXPECT_EQ(readLrcTimeTag(lrcTimeTag(ms)), ms) << ms;
}

TEST(LrcNormalising, SplitsTranslationsSortsAndPutsOtherLinesFirst)
{
    struct Case {
        const char* name;
        const char* text;
        const char* main;
        const char* translation;
    };
    // Exactly two texts at one time are taken as line and translation; three stay together in the
    // main text. Text in 【】 counts as a translation only at the very end of a line. Other lines go
    // to the main text alone, and a text without any time is returned as it is, plain words
    // included.
    const QList<Case> cases{
        {"two texts split", "[00:10.00]Hello\n[00:10.00]你好", "[00:10.000]Hello", "[00:10.000]你好"},
        {"three stay", "[00:10.00]a\n[00:10.00]b\n[00:10.00]c", "[00:10.000]a\n[00:10.000]b\n[00:10.000]c", ""},
        {"brackets at the end", "[00:10.00]Hello 【你好】", "[00:10.000]Hello", "[00:10.000]你好"},
        {"text after the brackets", "[00:10.00]Hello【你好】!", "[00:10.000]Hello【你好】!", ""},
        {"sorted, other lines first", "[00:09.00]b\n[ti:T] x\n[00:03.00]a", "[ti:T] x\n[00:03.000]a\n[00:09.000]b", ""},
        {"no timed lines", "just words\n[ti:T] x", "just words\n[ti:T] x", ""},
        {"no fraction written with three digits", "[00:12]a", "[00:12.000]a", ""},
    };
    for (const Case& c : cases) {
        const LyricPair pair = normalised(q(c.text));
        EXPECT_EQ(pair.main, q(c.main)) << c.name;
        EXPECT_EQ(pair.translation, q(c.translation)) << c.name;
    }
}

TEST(LrcNormalising, RoundTripsItsOwnOutput)
{
    // Covers both ways to a translation: 甲 shares its time with a, 乙 stands in brackets. After the
    // split each time has one text left, so a second run finds nothing more to move.
    const LyricPair once = normalised(q("[ti:T] x\n[00:03.5]a\n[00:03.5]甲\n[75:01.034]b【乙】"));
    EXPECT_EQ(normalised(once.main), (LyricPair{once.main, QString()}));
    EXPECT_EQ(normalised(once.translation).main, once.translation);
    EXPECT_EQ(once.translation, q("[00:03.500]甲\n[75:01.034]乙"));
}

TEST(LrcNormalising, EmptyLinesStayOnlyWhenNotIgnored)
{
    const QString text = q("[00:01.00]a\n[00:02.00]\n[00:03.00]b\n[00:03.00]");
    // Both empty lines vanish here, the one at 2 s and the one sharing 3 s with b, so nothing is
    // left that could be a translation.
    EXPECT_EQ(lyricsToLrcText(text, true), (LyricPair{q("[00:01.000]a\n[00:03.000]b"), QString()}));
    // Kept, the blank is a line of its own and a second text at 3 s: a translation.
    EXPECT_EQ(lyricsToLrcText(text, false),
              (LyricPair{q("[00:01.000]a\n[00:02.000] \n[00:03.000]b"), q("[00:03.000] ")}));
}

TEST(LrcOffset, ShiftsEveryTagOnceAndKeepsOrderBelowZero)
{
    struct Case {
        const char* name;
        const char* text;
        qint64 offset;
        const char* shifted;
    };
    // A positive offset makes lines earlier: 3,000 - 1,500 = 1,500 ms, while 1,000 - 1,500 stops
    // at 0. With 5,000 both 1 s and 2 s fall below zero; the second becomes 1 ms so that the lines
    // keep their order. With -2,000 the tag 10.500 becomes 12.500, which the text already holds,
    // so replacing tag by tag would shift it twice. Tags without a fraction are left alone,
    // although parseLrc reads them as times.
    const QList<Case> cases{
        {"earlier, clamped at zero", "[00:01.00]a\n[00:03.00]b\n[00:04.00]c", 1'500,
         "[00:00.000]a\n[00:01.500]b\n[00:02.500]c"},
        {"later, each tag shifted once", "[00:10.500]x\n[00:12.500]y", -2'000, "[00:12.500]x\n[00:14.500]y"},
        {"floor rises by 1 ms", "[00:01.00]a\n[00:02.00]b\n[00:09.00]c", 5'000,
         "[00:00.000]a\n[00:00.001]b\n[00:04.000]c"},
        {"identical tags share one result", "[00:02.00]a\n[00:02.00]b", 1'000, "[00:01.000]a\n[00:01.000]b"},
        {"every tag of a line, two-field tags stay", "[00:02.00][00:04.00]a [00:05]", 1'000,
         "[00:01.000][00:03.000]a [00:05]"},
        {"zero offset", "[00:02.00]a", 0, "[00:02.00]a"},
        {"no three-field tag", "[00:02]a", 500, "[00:02]a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(applyLyricsOffset(q(c.text), c.offset), q(c.shifted)) << c.name;
}
