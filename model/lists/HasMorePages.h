#pragma once

#include <QtGlobal>
#include <optional>

namespace vantelo {

// Whether a list has a page after page `page` (from 1) of `pageSize` rows
// that brought `rows`: never for a whole-list read (page size 0); without a
// total, while pages bring rows; with one, while it lies beyond this page and
// the page came full.
inline bool hasMorePages(qint64 page, qint64 pageSize, std::optional<qint64> total, qint64 rows)
{
    if (pageSize <= 0)
        return false;
    if (!total)
        return rows > 0;
    return *total > page * pageSize && rows >= pageSize;
}

} // namespace vantelo
