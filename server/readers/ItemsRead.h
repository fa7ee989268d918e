#pragma once

#include "core/logging/Log.h"
#include "model/records/ReplyReadError.h"

#include <QList>
#include <QString>
#include <iterator>

namespace vantelo {

// One item of a list reply that could not be read: its id as the reply gives
// it (empty when it has none) and the reader's message.
struct ItemReadFailure {
    QString itemId;
    QString message;

    bool operator==(const ItemReadFailure&) const = default;
};

// The items of a list reply that were read, and the ones that were not. One
// odd item never costs the others: the caller decides (a sync logs and skips
// the failures; a single-item request fails).
template <typename T>
struct ItemsRead {
    QList<T> items;
    QList<ItemReadFailure> failures;
};

// The items that could be read; the others are logged and left out.
template <typename T>
QList<T> readableItems(ItemsRead<T> read)
{
    for (const ItemReadFailure& failure : read.failures)
        logWarning(QStringLiteral("跳过无法读取的条目 %1: %2").arg(failure.itemId, failure.message));
    return std::move(read.items);
}

// Reads every element of `range` with `readOne`, collecting the reader
// failures with the item id `idOf` finds in the element.
template <typename T, typename Range, typename ReadOne, typename IdOf>
ItemsRead<T> readEachItem(const Range& range, ReadOne readOne, IdOf idOf)
{
    ItemsRead<T> result;
    // Reserved up front: growing a list of large records would move every one of them.
    result.items.reserve(qsizetype(std::distance(range.begin(), range.end())));
    for (const auto& element : range) {
        try {
            result.items.append(readOne(element));
        } catch (const ReplyReadError& error) {
            QString id;
            try {
                id = idOf(element);
            } catch (const ReplyReadError&) {
            }
            result.failures.append({id, error.message()});
        }
    }
    return result;
}

} // namespace vantelo
