/*
 * Converts between ordered name and value pairs and the encoded query text of a URL or form.
 */
#include "server/http/QueryItems.h"

#include <QUrlQuery>

namespace vantelo {

QByteArray encodeQueryItems(const QueryItems& items)
{
    QByteArray encoded;
    for (const auto& [name, value] : items) {
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return encoded;
}

QUrl withQuery(const QUrl& url, const QueryItems& items)
{
    if (items.isEmpty())
        return url;
    QUrl result = url;
    const QByteArray existing = url.query(QUrl::FullyEncoded).toLatin1();
    const QByteArray added = encodeQueryItems(items);
    // The existing query is joined in its encoded form and not encoded again: "?a=%2B" with
    // b="x&y" becomes "?a=%2B&b=x%26y".
    result.setQuery(QString::fromLatin1(existing.isEmpty() ? added : existing + '&' + added), QUrl::StrictMode);
    return result;
}

QueryItems queryItemsOf(const QUrl& url)
{
    QueryItems items;
    const QUrlQuery query(url);
    // QUrlQuery leaves "+" as a plus and does not read it as a space, which agrees with the
    // encoding above.
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded))
        items.emplaceBack(name, value);
    return items;
}

} // namespace vantelo
