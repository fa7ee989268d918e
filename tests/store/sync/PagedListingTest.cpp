/*
 * Checks how a paged listing decides whether to go on, using hand-built pages and no server.
 * pageHasMore() judges a single page, while ListingWalk keeps state over a series of pages or page
 * pairs and answers each with more, end or cut. A walk counts as complete only after a natural
 * end, and the tests set that apart from listings that stop early or repeat themselves.
 */
#include "store/sync/PagedListing.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// With the default size of 2, two ids make a full page and one id a short one. Page numbers start
// at 1, and a total of nullopt stands for a server that reports none.
PagedResult<Artist> page(qint64 number, QStringList ids, std::optional<qint64> total, qint64 size = 2)
{
    PagedResult<Artist> result;
    for (const QString& id : ids) {
        Artist artist;
        artist.itemId = id;
        result.items << artist;
    }
    result.total = total;
    result.page = number;
    result.pageSize = size;
    return result;
}

// Counts one item that came but could not be read, so a page of one id and size 2 is full again.
PagedResult<Artist> withUnreadable(PagedResult<Artist> result)
{
    result.unreadable = 1;
    return result;
}

} // namespace

// With a total, the position decides: page 1 of size 2 reaches 2 of 5, so more follow, while page
// 3 starts after 4 items and its single item is the fifth.
TEST(PagedListing, HasMoreFollowsTotalAndSize)
{
    EXPECT_TRUE(pageHasMore(page(1, {"a", "b"}, 5)));
    EXPECT_FALSE(pageHasMore(page(3, {"e"}, 5)));
    EXPECT_FALSE(pageHasMore(page(1, {"a"}, 5))) << "a short page has no more";
    EXPECT_TRUE(pageHasMore(page(1, {"a"}, std::nullopt))) << "without a total, any item may have followers";
    EXPECT_FALSE(pageHasMore(page(2, {}, std::nullopt)));
    EXPECT_FALSE(pageHasMore(page(1, {"a", "b"}, std::nullopt, 0))) << "page size 0 is the whole list";
    // This local hides the helper of the same name, so the field is set by hand. One readable and
    // one unreadable item fill the page of 2.
    auto withUnreadable = page(1, {"a"}, 5);
    withUnreadable.unreadable = 1;
    EXPECT_TRUE(pageHasMore(withUnreadable)) << "an item the client could not read still came";
}

// cutReason() must agree with complete(): empty after a natural end, filled after a cut.
TEST(PagedListing, OnlyANaturalEndCompletesTheWalk)
{
    struct Case {
        const char* name;
        QList<PagedResult<Artist>> pages;
        bool complete;
    };
    // In the unreadable case, page 1 counts as 2 items and "c" brings the walk to its total of 3.
    // Taken as a short page, it would have been a cut, as in the case with 1 item of 9.
    const QList<Case> cases = {
        {"last page by total", {page(1, {"a", "b"}, 3), page(2, {"c"}, 3)}, true},
        {"empty page without total", {page(1, {"a", "b"}, std::nullopt), page(2, {}, std::nullopt)}, true},
        {"repeated page", {page(1, {"a", "b"}, std::nullopt), page(2, {"a", "b"}, std::nullopt)}, false},
        {"short before total", {page(1, {"a"}, 9)}, false},
        {"unreadable item is no short page", {withUnreadable(page(1, {"a"}, 3)), page(2, {"c"}, 3)}, true},
        {"empty before total", {page(1, {"a", "b"}, 9), page(2, {}, 9)}, false},
    };
    for (const Case& c : cases) {
        ListingWalk walk;
        ListingWalk::Step step = ListingWalk::Step::more;
        for (const auto& p : c.pages) {
            step = walk.take(p);
            // A walk gets no further pages once it has ended or been cut. The check after the loop
            // catches a case whose pages run out while the walk still wants more.
            if (step != ListingWalk::Step::more)
                break;
        }
        EXPECT_NE(step, ListingWalk::Step::more) << c.name;
        EXPECT_EQ(walk.complete(), c.complete) << c.name;
        EXPECT_EQ(walk.cutReason().isEmpty(), c.complete) << c.name;
    }
}

// Two full pairs of size 2 reach 4 and then 8 of 8, so the walk ends with the second pair.
TEST(PagedListing, APairEndsWhenEitherPageEndsAndIsCutWhenEitherIs)
{
    ListingWalk walk;
    EXPECT_EQ(walk.take(PagePair<Artist>{page(1, {"a", "b"}, 8), page(2, {"c", "d"}, 8)}), ListingWalk::Step::more);
    EXPECT_EQ(walk.take(PagePair<Artist>{page(3, {"e", "f"}, 8), page(4, {"g", "h"}, 8)}), ListingWalk::Step::end);
    EXPECT_TRUE(walk.complete());

    // The repeat lies inside one pair, so page 2 has to be compared with page 1 of the same call.
    ListingWalk repeating;
    EXPECT_EQ(repeating.take(PagePair<Artist>{page(1, {"a", "b"}, std::nullopt), page(2, {"a", "b"}, std::nullopt)}),
              ListingWalk::Step::cut);
    EXPECT_FALSE(repeating.complete());

    // The page itself leaves the walk open; cut() from the caller is enough to make it incomplete.
    ListingWalk stopped;
    stopped.take(page(1, {"a", "b"}, 8));
    stopped.cut();
    EXPECT_FALSE(stopped.complete());
}

// ShortPage::ends matters when no total is known: page 2 with 1 of 2 items then ends the walk,
// where the default asks on. A known total still wins, so 1 item of 9 is a cut in this mode too.
TEST(PagedListing, AShortPageEndsAWalkThatSaysSo)
{
    const PagePair<Artist> shortSecond{page(1, {"a", "b"}, std::nullopt), page(2, {"c"}, std::nullopt)};
    ListingWalk ending(ListingWalk::ShortPage::ends);
    EXPECT_EQ(ending.take(shortSecond), ListingWalk::Step::end);
    EXPECT_TRUE(ending.complete());
    ListingWalk continuing;
    EXPECT_EQ(continuing.take(shortSecond), ListingWalk::Step::more) << "without a total any item may have followers";

    ListingWalk beforeTotal(ListingWalk::ShortPage::ends);
    EXPECT_EQ(beforeTotal.take(page(1, {"a"}, 9)), ListingWalk::Step::cut) << "short before the total is still a cut";
    ListingWalk unreadable(ListingWalk::ShortPage::ends);
    EXPECT_EQ(unreadable.take(withUnreadable(page(1, {"a"}, std::nullopt))), ListingWalk::Step::more)
        << "an unreadable item fills its place";
}
