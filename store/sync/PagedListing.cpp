/*
 * Decides whether a listing may count as complete: each page's ids are compared with those of the
 * last accepted page, and a cut is final, whatever is called afterwards.
 */
#include "store/sync/PagedListing.h"

namespace vantelo {

ListingWalk::Step ListingWalk::judgeIds(const QStringList& ids, qint64 sent, std::optional<qint64> total,
                                        qint64 page, qint64 pageSize, bool hasMore)
{
    if (m_cut)
        return Step::cut;
    // An empty page is no repeat: `m_previousIds` starts empty, so an empty first page would
    // otherwise be cut.
    if (!ids.isEmpty() && ids == m_previousIds)
        return cutFor(QStringLiteral("page %1 repeats the page before it").arg(page));
    // With page size 500 and total 1200, page 2 holding 400 is cut (1000 < 1200), while page 3
    // holding 200 passes.
    if (total && pageSize > 0 && sent < pageSize && page * pageSize < *total)
        return cutFor(QStringLiteral("page %1 holds %2 of %3 items before the announced total %4")
                          .arg(page)
                          .arg(sent)
                          .arg(pageSize)
                          .arg(*total));
    m_previousIds = ids;
    return hasMore ? Step::more : Step::end;
}

ListingWalk::Step ListingWalk::finish()
{
    if (m_cut)
        return Step::cut;
    m_complete = true;
    return Step::end;
}

ListingWalk::Step ListingWalk::cut() { return cutFor(QStringLiteral("the listing stopped early")); }

ListingWalk::Step ListingWalk::cutFor(QString reason)
{
    if (!m_cut)
        m_cutReason = std::move(reason);
    m_cut = true;
    m_complete = false;
    return Step::cut;
}

} // namespace vantelo
