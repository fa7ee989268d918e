/*
 * Runs parseRangeHeader over a table of header values and compares the start and optional end it
 * returns.
 */
#include "server/proxy/RangeHeader.h"

#include <gtest/gtest.h>

namespace vantelo {
namespace {

TEST(RangeHeaderTest, ReadsTheFirstRangeOnly)
{
    struct Case {
        QList<QByteArray> values;
        std::optional<RangeRequest> expected;
    };
    // No result means no usable range, while a missing end means an open one. So a start too large
    // to read spoils the value, but such an end only leaves the range open.
    const Case cases[] = {
        {{}, std::nullopt},
        {{"bytes=100-"}, RangeRequest{100, std::nullopt}},
        {{"bytes=0-499"}, RangeRequest{0, 499}},
        {{"bytes=7"}, RangeRequest{7, std::nullopt}},
        {{"bytes=0-99,200-299"}, RangeRequest{0, 99}},
        {{"bytes=0-1", "bytes=5-6"}, RangeRequest{0, 1}},
        {{"bytes=-500"}, std::nullopt},
        {{"items=0-"}, std::nullopt},
        {{"Bytes=0-"}, std::nullopt},
        {{" bytes=0-"}, std::nullopt},
        {{"bytes=500-100"}, std::nullopt},
        {{"bytes=99999999999999999999-"}, std::nullopt},
        {{"bytes=3-99999999999999999999"}, RangeRequest{3, std::nullopt}},
    };
    for (const Case& c : cases) {
        // An empty list has no first value to show.
        SCOPED_TRACE(c.values.isEmpty() ? QByteArray("(none)").constData() : c.values.first().constData());
        EXPECT_EQ(parseRangeHeader(c.values), c.expected);
    }
}

} // namespace
} // namespace vantelo
