/*
 * Checks that item ids and row keys are distinct types around plain text, which compare and hash
 * by that text. The mix-ups are ruled out at compile time by the static assertions, so a new
 * implicit conversion breaks the build, not a test run.
 */
#include "model/records/RowId.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>
#include <type_traits>
#include <unordered_set>

namespace vantelo {
namespace {

// An item id, a row key and plain text never stand in for one another.
static_assert(!std::is_convertible_v<ItemId, RowKey>);
static_assert(!std::is_convertible_v<RowKey, ItemId>);
// Stricter than the lines above: even an explicit RowKey(itemId) must not compile, so rowKeyFor is
// the way from one to the other.
static_assert(!std::is_constructible_v<RowKey, ItemId>);
static_assert(!std::is_convertible_v<ItemId, QString>);
static_assert(!std::is_convertible_v<RowKey, QString>);
// Only the implicit conversion is barred; the tests below build ids from text explicitly.
static_assert(!std::is_convertible_v<QString, ItemId>);
static_assert(!std::is_convertible_v<QString, RowKey>);
static_assert(!std::is_convertible_v<const char*, RowKey>);

TEST(RowIdTest, AnIdKeepsItsTextAndComparesByIt)
{
    const ItemId item(QStringLiteral("s1"));
    EXPECT_EQ(item.text(), QStringLiteral("s1"));
    EXPECT_EQ(item, ItemId(QStringLiteral("s1")));
    EXPECT_NE(item, ItemId(QStringLiteral("S1"))) << "ids are case-sensitive";
    EXPECT_TRUE(ItemId().isEmpty());
    EXPECT_EQ(ItemId(), ItemId(QString()));
    EXPECT_LT(ItemId(QStringLiteral("a")), ItemId(QStringLiteral("b")));
}

TEST(RowIdTest, TheRowKeyOfAnItemJoinsKindServerAndItemId)
{
    const RowKey key = rowKeyFor(QStringLiteral("emby"), QStringLiteral("s1"), ItemId(QStringLiteral("x")));
    EXPECT_EQ(key, RowKey(QStringLiteral("emby_s1_x")));
    // The typed key and the plain-text function must agree.
    EXPECT_EQ(key.text(), rowIdFor(QStringLiteral("emby"), QStringLiteral("s1"), QStringLiteral("x")));
}

TEST(RowIdTest, EqualIdsHashAlikeInQtAndStandardContainers)
{
    const RowKey first(QStringLiteral("subsonic_s1_a"));
    const RowKey same(QString(QStringLiteral("subsonic_s1_")) + u'a'); // equal text, other storage
    // Equal keys must hash alike under the same seed, or lookups would miss.
    EXPECT_EQ(qHash(first, 7), qHash(same, 7));
    EXPECT_EQ(std::hash<RowKey>()(first), std::hash<RowKey>()(same));

    QHash<RowKey, int> byKey;
    byKey.insert(first, 1);
    // An equal key replaces the value, leaving one entry holding 2.
    byKey.insert(same, 2);
    EXPECT_EQ(byKey.size(), 1);
    EXPECT_EQ(byKey.value(first), 2);
    QSet<ItemId> items{ItemId(QStringLiteral("a")), ItemId(QStringLiteral("b")), ItemId(QStringLiteral("a"))};
    EXPECT_EQ(items.size(), 2);
    std::unordered_set<RowKey> keys{first, same, RowKey(QStringLiteral("subsonic_s1_b"))};
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_TRUE(keys.count(RowKey(QStringLiteral("subsonic_s1_b"))));
}

} // namespace
} // namespace vantelo
