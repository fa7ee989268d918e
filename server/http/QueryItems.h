#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <utility>

namespace vantelo {

// Query or form parameters in the order they are sent.
using QueryItems = QList<std::pair<QString, QString>>;

// Percent-encodes every byte outside the unreserved set, so "+", "&", "=" and
// ":" in passwords and tokens reach the server as they are.
QByteArray encodeQueryItems(const QueryItems& items);
// `url` with `items` appended to the query it already has.
QUrl withQuery(const QUrl& url, const QueryItems& items);
// The decoded query items of `url`, in order.
QueryItems queryItemsOf(const QUrl& url);

} // namespace vantelo
