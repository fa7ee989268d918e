/*
 * Tables of inputs and expected texts for track lengths, byte sizes and comma-separated pairs,
 * including negative, empty and rounding cases.
 */
#include "core/text/ByteSize.h"
#include "core/text/EscapedList.h"
#include "core/text/TrackDuration.h"

#include <gtest/gtest.h>

namespace vantelo {
namespace {

TEST(FormatTrackDuration, MinutesAndSecondsWithoutHours)
{
    const struct {
        // Minutes run past 59 because there is no hour part: 3725 s is 62 * 60 + 5, hence "62:05".
        // A negative length shows as zero.
        qint64 seconds;
        const char* text;
    } cases[] = {{0, "00:00"}, {187, "03:07"}, {3725, "62:05"}, {59, "00:59"}, {6000, "100:00"}, {-5, "00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(formatTrackDuration(std::chrono::seconds(c.seconds)), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(FormatByteSize, PowersOfAThousandWithTwoDecimals)
{
    const struct {
        // The unit is picked before rounding: 999999 bytes is 999.999 KB, which two decimals turn
        // into "1000.00 KB" and not 1.00 MB. TB is the last unit, so larger sizes keep growing in
        // it.
        qint64 bytes;
        const char* text;
    } cases[] = {{0, "0 B"},          {-1, "0 B"},         {1, "1.00 B"},           {999, "999.00 B"},
                 {1000, "1.00 KB"},   {1500000, "1.50 MB"}, {999999, "1000.00 KB"}, {1000000, "1.00 MB"},
                 {1000000000, "1.00 GB"}, {1000000000000, "1.00 TB"}, {5000000000000000, "5000.00 TB"}};
    for (const auto& c : cases)
        EXPECT_EQ(formatByteSize(c.bytes, 2), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(SplitEscapedList, FirstUnescapedCommaSplitsAndEscapesAreUndone)
{
    const struct {
        const char* text;
        const char* pattern;
        const char* replacement;
    } cases[] = {
        {"/music,/share/music", "/music", "/share/music"},
        {"a\\,b,c", "a,b", "c"},
        {"a\\,b", "a,b", ""},
        {",x", "", "x"},
        {"", "", ""},
        {"/music", "/music", ""},
        {"a,b,c", "a", "b,c"},
        {"a\\,,b\\,c", "a,", "b,c"},
        {"a\\,", "a,", ""},
    };
    for (const auto& c : cases) {
        // In a\,,b\,c the first comma is escaped and joins the pattern, the second one splits, and
        // the third is unescaped into the replacement: "a," and "b,c".
        const auto [pattern, replacement] = splitEscapedList(QString::fromLatin1(c.text));
        EXPECT_EQ(pattern, QString::fromLatin1(c.pattern)) << c.text;
        EXPECT_EQ(replacement, QString::fromLatin1(c.replacement)) << c.text;
    }
}

} // namespace
} // namespace vantelo
