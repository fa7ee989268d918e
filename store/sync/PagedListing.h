#pragma once

#include "model/lists/PagedResult.h"
#include "model/records/Album.h"
#include "model/records/Artist.h"
#include "model/records/Song.h"

#include <QStringList>

namespace vantelo {

// Whether a page result says that more pages follow: paged (size above 0)
// and either no total with items on this page, or a total beyond this page
// with a full page. Items the server sent but the client could not read
// count: they do not make the page short.
template<typename T>
bool pageHasMore(const PagedResult<T>& page)
{
    if (page.pageSize <= 0)
        return false;
    const qint64 sent = page.items.size() + page.unreadable;
    if (!page.total)
        return sent > 0;
    return *page.total > page.page * page.pageSize && sent >= page.pageSize;
}

// Two consecutive pages requested together: their items in page order; more
// pages follow only when both pages say so.
template<typename T>
struct PagePair {
    PagedResult<T> first;
    PagedResult<T> second;

    QList<T> items() const { return first.items + second.items; }
    bool hasMore() const { return pageHasMore(first) && pageHasMore(second); }
};

inline QString listedId(const Song& song) { return song.id; }
inline QString listedId(const Album& album) { return album.id; }
inline QString listedId(const Artist& artist) { return artist.itemId; }

// Follows one paged listing of a synchronisation pass and tells whether it
// ran to its natural end. Only a listing that did may sweep the rows it did
// not see: a page that repeats the page before it (some servers repeat their
// last page past a limit) or a page that comes short before the announced
// total cuts the listing, and so does a failure or a cancellation.
class ListingWalk {
public:
    enum class Step { more, end, cut };

    // Whether a page holding fewer items than asked ends the listing even
    // without a total (servers that page by offset send nothing past their end).
    enum class ShortPage { mayContinue, ends };
    explicit ListingWalk(ShortPage shortPage = ShortPage::mayContinue) : m_shortPageEnds(shortPage == ShortPage::ends) {}

    // Judges the next page of the listing, in order.
    template<typename T>
    Step take(const PagedResult<T>& page)
    {
        const Step step = judge(page);
        return step == Step::end ? finish() : step;
    }

    // Both pages of a pair: cut when either is, more only when both have more.
    template<typename T>
    Step take(const PagePair<T>& pair)
    {
        const Step first = judge(pair.first);
        if (first == Step::cut)
            return Step::cut;
        const Step second = judge(pair.second);
        if (second == Step::cut)
            return Step::cut;
        return first == Step::more && second == Step::more ? Step::more : finish();
    }

    // The listing stopped early (a failed request, a cancellation).
    Step cut();
    // Whether the listing reached its natural end.
    bool complete() const { return m_complete; }
    // Why the listing was cut, for the log; empty when it was not.
    const QString& cutReason() const { return m_cutReason; }

private:
    template<typename T>
    Step judge(const PagedResult<T>& page)
    {
        QStringList ids;
        ids.reserve(page.items.size());
        for (const T& item : page.items)
            ids.append(listedId(item));
        const qint64 sent = page.items.size() + page.unreadable;
        const bool shortPage = m_shortPageEnds && page.pageSize > 0 && sent < page.pageSize;
        return judgeIds(ids, sent, page.total, page.page, page.pageSize, pageHasMore(page) && !shortPage);
    }
    Step judgeIds(const QStringList& ids, qint64 sent, std::optional<qint64> total, qint64 page, qint64 pageSize,
                  bool hasMore);
    Step finish();
    Step cutFor(QString reason);

    QStringList m_previousIds;
    bool m_shortPageEnds = false;
    bool m_complete = false;
    bool m_cut = false;
    QString m_cutReason;
};

} // namespace vantelo
