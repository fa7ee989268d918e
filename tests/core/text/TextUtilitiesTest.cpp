/*
 * Checks the small text helpers: date patterns, version comparison, random text, the title and
 * artist line, pinyin initials and MD5 digests. The helpers are called as free functions and the
 * tests share no changing state, so they can run in any order. Most of them walk a table of input
 * and expected text and print the input when a row fails.
 */
#include "core/text/DateFormat.h"
#include "core/text/Digest.h"
#include "core/text/Pinyin.h"
#include "core/text/RandomText.h"
#include "core/text/SemanticVersion.h"
#include "core/text/TitleArtist.h"

#include <QSet>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace vantelo;

namespace {
// Its fields below the year are single digits, so padded and unpadded tokens give different text:
// M gives 3 where MM gives 03, and SSS gives 005.
const QDateTime kSample(QDate(2024, 3, 9), QTime(7, 5, 4, 5));
}

TEST(DateFormat, TokensAsTable)
{
    struct Case {
        QDateTime at;
        QString pattern;
        QString expected;
    };
    const Case cases[] = {
        {kSample, QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("2024-03-09 07:05:04")},
        {kSample, QStringLiteral("yyyyMMddHHmmssSSS"), QStringLiteral("20240309070504005")},
        {kSample, QStringLiteral("yy-M-d"), QStringLiteral("24-3-9")},
        {kSample, QStringLiteral("yyyy-MM-dd"), QStringLiteral("2024-03-09")},
        {QDateTime(QDate(2024, 3, 9), QTime(0, 1, 2, 345)), QStringLiteral("[mm:ss.SSS]"),
         QStringLiteral("[01:02.345]")},
        // Lyric tags are read back as fractions, so 8 ms must stay ".008".
        {QDateTime(QDate(2024, 3, 9), QTime(0, 1, 2, 8)), QStringLiteral("[mm:ss.SSS]"), QStringLiteral("[01:02.008]")},
        {QDateTime(QDate(2024, 3, 9), QTime(0, 1, 2, 45)), QStringLiteral("mm:ss.SSS"), QStringLiteral("01:02.045")},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)), QStringLiteral("yyyy-MM-dd HH:mm:ss.SSS"),
         QStringLiteral("2024-12-31 23:59:59.999")},
        // Short tokens are not padded; letters in literal text are replaced too.
        {kSample, QStringLiteral("H:m:s"), QStringLiteral("7:5:4")},
        {kSample, QStringLiteral("day d"), QStringLiteral("9ay 9")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatDateTime(c.at, c.pattern), c.expected) << c.pattern.toStdString();
    // Without a pattern the result has date and time down to seconds; the 5 ms are left out.
    EXPECT_EQ(formatDateTime(kSample), QStringLiteral("2024-03-09 07:05:04"));
}

TEST(DateFormat, PadZeroReplacesOnlyLongFormWhenBothPresent)
{
    // The long token is looked for first. Once MM has become 07, the lone M stays as it is, so one
    // call handles one form and not both.
    EXPECT_EQ(padZero(7, QStringLiteral("MM M"), QStringLiteral("M"), QStringLiteral("MM")), QStringLiteral("07 M"));
    EXPECT_EQ(padZero(7, QStringLiteral("abc"), QStringLiteral("M"), QStringLiteral("MM")), QStringLiteral("abc"));
    // A value that already has two digits gets no zero in front.
    EXPECT_EQ(padZero(12, QStringLiteral("MM"), QStringLiteral("M"), QStringLiteral("MM")), QStringLiteral("12"));
}

TEST(DateFormat, MillisConversionAndRange)
{
    // The conversion returns local time, so the epoch is compared after toUTC(); otherwise the
    // result would hang on the time zone of the machine.
    EXPECT_EQ(dateTimeFromMillis(0).toUTC(), QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(dateTimeFromMillis(1'700'000'000'123).toMSecsSinceEpoch(), 1'700'000'000'123);
    EXPECT_EQ(dateTimeFromMillis(0).timeSpec(), Qt::LocalTime);
    // The limit is 100 million days of 86,400,000 ms on either side of the epoch. The upper limit
    // itself is accepted, and one millisecond beyond it in either direction throws.
    EXPECT_NO_THROW(dateTimeFromMillis(8'640'000'000'000'000LL));
    EXPECT_THROW(dateTimeFromMillis(8'640'000'000'000'001LL), std::out_of_range);
    EXPECT_THROW(dateTimeFromMillis(-8'640'000'000'000'001LL), std::out_of_range);
}

TEST(SemanticVersion, ComparesSharedParts)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Parts compare as numbers, so 9 is below 10 although its text sorts after it. Only parts
    // present in both versions count: 1.2 against 1.2.3 stops after two parts and gives 0. By that
    // rule 1.2 equals 1.2.3 and 1.2.4 alike, though those two differ, so equality does not carry
    // over from one pair to the next.
    const Case cases[] = {
        {"0.56.1", "0.56.0", 1}, {"0.9.0", "0.10.0", -1}, {"1.2", "1.2.3", 0},
        {"1.2.3", "1.2", 0},     {"0.55.0", "0.55.0", 0}, {"2.0.0", "10.0.0", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(semanticVersionCompare(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected)
            << c.a << " vs " << c.b;
    // A part that is not a number throws, and so does an empty version; neither is read as zero.
    EXPECT_THROW(semanticVersionCompare(QStringLiteral("1.x.0"), QStringLiteral("1.0.0")), std::invalid_argument);
    EXPECT_THROW(semanticVersionCompare(QString(), QStringLiteral("1.0.0")), std::invalid_argument);
}

TEST(RandomText, LengthAndAlphabet)
{
    EXPECT_TRUE(randomAlphanumeric(0).isEmpty());
    const QString six = randomAlphanumeric(6);
    ASSERT_EQ(six.size(), 6);
    // A set drops duplicates, so its size reaches 200 only if no text came up twice.
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString text = randomAlphanumeric(12);
        for (QChar c : text)
            EXPECT_TRUE(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) << int(c.unicode());
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200); // salts must not repeat
}

TEST(TitleArtist, JoinRules)
{
    EXPECT_EQ(joinTitleAndArtist(QStringLiteral("Song"), QStringLiteral("Singer")), QStringLiteral("Song - Singer"));
    EXPECT_EQ(joinTitleAndArtist(QStringLiteral("Song"), QString()), QStringLiteral("Song"));
    // An artist of spaces alone counts as missing for the separator, yet its spaces are still
    // appended, as the two trailing ones show.
    EXPECT_EQ(joinTitleAndArtist(QStringLiteral("A"), QStringLiteral("  ")), QStringLiteral("A  "));
    EXPECT_EQ(joinTitleAndArtist(QString(), QStringLiteral("B")), QStringLiteral("B"));
}

TEST(Pinyin, InitialsAsTable)
{
    struct Case {
        QString input;
        QString expected;
    };
    // Text that is not converted passes through with its case and spaces intact. The 〇 in the
    // sixth row is U+3007, outside the main block of Chinese characters, and still gives l.
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("周杰伦"), QStringLiteral("zjl")},
        {QStringLiteral("Hello 世界"), QStringLiteral("Hello sj")},
        {QStringLiteral("重庆森林"), QStringLiteral("cqsl")},   // word reading beats the single one
        {QStringLiteral("我的音乐"), QStringLiteral("wdyy")},
        {QStringLiteral("一〇一"), QStringLiteral("yly")},
        {QStringLiteral("Track 01 晴天"), QStringLiteral("Track 01 qt")},
        {QStringLiteral("日本語のうた"), QStringLiteral("rbyのうた")}, // kana are not converted
        {QStringLiteral("𠀀"), QStringLiteral("𠀀")},                 // outside the range: copied
    };
    for (const Case& c : cases)
        EXPECT_EQ(pinyinInitials(c.input), c.expected) << c.input.toStdString();
}

TEST(Pinyin, CharacterWithoutReadingIsCopied)
{
    // U+9FA5 range members without a Unihan reading must not fail a caller.
    QString unknown;
    // Searches for the first character that comes back unchanged, so the test need not name one
    // that a later reading table might cover.
    for (char16_t u = 0x4E00; u <= 0x9FA5; ++u) {
        const QString one(QChar{u});
        if (pinyinInitials(one) == one) {
            unknown = one;
            break;
        }
    }
    // If every character had a reading there would be nothing to test, so the test stops here
    // instead of passing on an empty string.
    ASSERT_FALSE(unknown.isEmpty());
    // The s at the end shows that conversion goes on after the copied character.
    EXPECT_EQ(pinyinInitials(QStringLiteral("a") + unknown + QStringLiteral("世")), QStringLiteral("a") + unknown + u's');
}

TEST(Digest, Md5LowercaseHex)
{
    // Empty input has a digest of 32 digits too; it does not give an empty text.
    EXPECT_EQ(md5Hex(QByteArray()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(md5Hex(QStringLiteral("sesamec19b2d")), QStringLiteral("26719a1196d2a940705a59634eb18eab"));
}
