#pragma once

#include "model/lists/PagedResult.h"
#include "store/sync/PagedListing.h"

#include <QCoroTask>

namespace vantelo {

// Songs per request when a whole server list is read.
constexpr int kSongsPerServerPage = 250;

// Every page of a server listing from page 1, while the pages say more
// follow and do not repeat; `keep` picks what to collect and says when enough is.
// The answer carries the total, page and size of the last page read.
template<typename T, typename Fetch, typename Keep>
QCoro::Task<PagedResult<T>> walkPages(Fetch fetch, Keep keep)
{
    ListingWalk walk;
    PagedResult<T> collected;
    for (int page = 1;; ++page) {
        PagedResult<T> answer = co_await fetch(page);
        collected.total = answer.total;
        collected.page = answer.page;
        collected.pageSize = answer.pageSize;
        // A page that repeats the one before it is the server looping: it is dropped.
        const ListingWalk::Step step = walk.take(answer);
        if (step == ListingWalk::Step::cut)
            break;
        const bool enough = keep(collected.items, answer.items);
        const bool shortPage = answer.items.size() + answer.unreadable < answer.pageSize;
        if (step != ListingWalk::Step::more || enough || shortPage)
            break;
    }
    co_return collected;
}

} // namespace vantelo
