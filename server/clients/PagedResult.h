#pragma once

#include <QList>
#include <optional>

namespace vantelo {

// One page of a server list. Pages count from 1; page p starts at item
// (p - 1) x pageSize. A server that reports no total leaves it absent (never 0).
template<typename T>
struct PagedResult {
    QList<T> items;
    std::optional<qint64> total;
    int page = 1;
    int pageSize = 0;

    bool operator==(const PagedResult&) const = default;
};

} // namespace vantelo
