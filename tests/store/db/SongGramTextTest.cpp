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
                      GramCase{"MalformedByte", {"\xc3"}, "ufffd"},
                      // Pairs only within a column, ordered by first then
                      // second character.
                      GramCase{"PairsOfSeveralColumns", {"ba", "ab", "abab"}, "u61 u62 b61x62 b62x61"},
                      // A character's pairs with ASCII seconds come before
                      // its others, and pairs of ASCII firsts before the rest.
                      GramCase{"AccentAmongLetters", {"a\xc3\xa9" "ab"}, "u61 u62 ue9 b61x62 b61xe9 be9x61"},
                      GramCase{"MixedColumns",
                               {"zo\xc3\xab r", "", "\xe6\x99\xb4\xe5\xa4\xa9", "a"},
                               "u20 u61 u6f u72 u7a ueb u5929 u6674 b20x72 b6fxeb b7ax6f bebx20 b6674x5929"},
                      GramCase{"ControlCharacter", {"\x01" "a"}, "u1 u61 b1x61"},
                      GramCase{"CutOffAfterLetter", {"a\xc3"}, "u61 ufffd b61xfffd"},
                      GramCase{"LoneContinuationByte", {"\x7f" "A\x80"}, "u41 u7f u80 b41x80 b7fx41"}),
    [](const auto& info) { return std::string(info.param.name); });
