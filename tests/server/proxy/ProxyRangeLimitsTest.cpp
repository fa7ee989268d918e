/*
 * Asks the proxy for each range of byteRangeLimitCases() from a 1000-byte song that is already
 * cached, and compares status, Content-Range and body with what the case works out for that size.
 */
#include "ProxyFixture.h"

#include "ByteRangeCases.h"

namespace vantelo::test {
namespace {

class ProxyRangeLimitsTest : public ProxyFixture, public ::testing::WithParamInterface<ByteRangeCase> {};

TEST_P(ProxyRangeLimitsTest, ACachedSongAnswersTheRangeAsHttpSays)
{
    const QByteArray song = countingBytes(1000);
    writeFile(cacheFile, song);
    const ByteRangeCase& c = GetParam();
    const ProxyAnswer answer = get(proxy.registerSource(source()), c.range);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.contentRange, c.contentRange(song.size()));
    EXPECT_EQ(answer.body, c.body(song));
}

// The case's name becomes part of the test's name, so it must be unique.
INSTANTIATE_TEST_SUITE_P(Limits, ProxyRangeLimitsTest, ::testing::ValuesIn(byteRangeLimitCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantelo::test
