/*
 * Checks the rule that decides, from page number, page size, optional total and received rows,
 * whether another page should follow.
 */
#include "model/lists/HasMorePages.h"

#include <gtest/gtest.h>

using namespace vantelo;

TEST(HasMorePages, FollowsTheTotalOrElseTheRowsOfThePage)
{
    struct Case {
        const char* name;
        qint64 page, pageSize;
        std::optional<qint64> total;
        qint64 rows;
        bool more;
    };
    // Page 2 of 100 reaches a total of 200, so it is the last. 60 rows where 100 fit end the list
    // too, even under a total of 250.
    const Case cases[] = {
        {"whole list read", 1, 0, 500, 500, false},
        {"no total, rows came", 3, 100, std::nullopt, 7, true},
        {"no total, an empty page", 4, 100, std::nullopt, 0, false},
        {"total beyond a full page", 1, 100, 250, 100, true},
        {"total reached exactly", 2, 100, 200, 100, false},
        {"short page under a larger total", 1, 100, 250, 60, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hasMorePages(c.page, c.pageSize, c.total, c.rows), c.more) << c.name;
}
