/*
 * Checks that names from a server become single harmless path components, that the folder test
 * compares resolved paths, and that byte counts print in decimal units.
 */
#include "core/storage/SafeFileName.h"
#include "core/text/ByteSize.h"

#include <gtest/gtest.h>

namespace vantelo {
namespace {

TEST(SafeFileNameTest, ServerTextsCannotLeaveOrHideInTheirFolder)
{
    EXPECT_EQ(safeFileName(QStringLiteral("emby_s1_abc")), QStringLiteral("emby_s1_abc"));
    // The first dot and the slash are escaped; the second dot can stay, since the name no longer
    // starts with one.
    EXPECT_EQ(safeFileName(QStringLiteral("../x")), QStringLiteral("%2E.%2Fx"));
    EXPECT_EQ(safeFileName(QStringLiteral("a\\b%c\td")), QStringLiteral("a%5Cb%25c%09d"));
    EXPECT_EQ(safeFileName(QStringLiteral(".hidden")), QStringLiteral("%2Ehidden"));
    // The percent sign is escaped too, so "a/b" gives a%2Fb while "a%2Fb" gives a%252Fb and the
    // two never share a file.
    EXPECT_NE(safeFileName(QStringLiteral("a/b")), safeFileName(QStringLiteral("a%2Fb")));

    EXPECT_TRUE(isInsideFolder(QStringLiteral("/c/songs"), QStringLiteral("/c/songs/a.mp3")));
    EXPECT_TRUE(isInsideFolder(QStringLiteral("/c/songs/"), QStringLiteral("/c/songs/x/a.mp3")));
    EXPECT_FALSE(isInsideFolder(QStringLiteral("/c/songs"), QStringLiteral("/c/songs/../a.mp3")));
    // A bare prefix comparison would accept songs2 as part of songs.
    EXPECT_FALSE(isInsideFolder(QStringLiteral("/c/songs"), QStringLiteral("/c/songs2/a.mp3")));
    EXPECT_FALSE(isInsideFolder(QStringLiteral("/c/songs"), QStringLiteral("/c/songs")));
}

TEST(ByteSizeTest, PowersOfAThousand)
{
    EXPECT_EQ(formatByteSize(0, 2), QStringLiteral("0 B"));
    EXPECT_EQ(formatByteSize(999, 2), QStringLiteral("999.00 B"));
    EXPECT_EQ(formatByteSize(1000, 2), QStringLiteral("1.00 KB"));
    EXPECT_EQ(formatByteSize(1500, 2), QStringLiteral("1.50 KB"));
    EXPECT_EQ(formatByteSize(2147483648, 2), QStringLiteral("2.15 GB"));
    EXPECT_EQ(formatByteSize(5'000'000'000'000'000, 0), QStringLiteral("5000 TB"));
}

} // namespace
} // namespace vantelo
