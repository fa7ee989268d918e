// The character index's text is stored in library files and read back by
// later versions: its tokens must keep their exact spelling.
#include "store/db/SongSearchIndex.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

struct GramCase {
    const char* name;
    QList<QByteArray> columns;  // UTF-8
    QByteArray expected;
};

class SongGramText : public ::testing::TestWithParam<GramCase> {};

} // namespace

TEST_P(SongGramText, SpellsEachCharacterAndPairInLowerCaseHexadecimal)
{
    const QList<QByteArrayView> columns(GetParam().columns.begin(), GetParam().columns.end());
    EXPECT_EQ(SongSearchIndex::gramText(columns), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, SongGramText,
    ::testing::Values(GramCase{"Empty", {QByteArray(), QByteArray()}, QByteArray()},
                      GramCase{"LatinPair", {"ab"}, "u61 u62 b61x62"},
                      GramCase{"RepeatsOnceAcrossColumns", {"a", "aa"}, "u61 b61x61"},
                      // U+6674 U+5929: characters first, then the pair.
                      GramCase{"CjkWord", {"\xe6\x99\xb4\xe5\xa4\xa9"}, "u5929 u6674 b6674x5929"},
                      // Zeros inside a number are kept, none lead it.
                      GramCase{"InnerZeros", {"\xe1\x80\x80\x01"}, "u1 u1000 b1000x1"},
                      GramCase{"Emoji", {"\xf0\x9f\x98\x80"}, "u1f600"},
                      GramCase{"MalformedByte", {"\xc3"}, "ufffd"}),
    [](const auto& info) { return std::string(info.param.name); });
