#pragma once

#include <QList>
#include <optional>

namespace vantelo {

// One page of a list: its items, the number of items matching the request
// regardless of paging (none when a server does not tell), the page number
// (from 1) and the page size (0: no paging). A server list page may also
// count the items the server sent that could not be read (left out of
// `items`), so a reader can tell such a page from one the server cut short.
template<typename T>
struct PagedResult {
    QList<T> items;
    std::optional<qint64> total;
    qint64 page = 1;
    qint64 pageSize = 0;
    qint64 unreadable = 0;

    bool operator==(const PagedResult&) const = default;
};

} // namespace vantelo
