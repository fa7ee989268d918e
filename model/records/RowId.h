#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <utility>

namespace vantelo {

// A text id of one kind. Ids of different kinds do not mix: each is built
// explicitly from its text and never turns back into a QString or into an id
// of another kind by itself (`text()` reads the text where a column, a
// setting, a URL or a log line needs it).
template<typename Kind>
class TextId {
public:
    TextId() = default;
    explicit TextId(QString text) : m_text(std::move(text)) {}

    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }

    friend bool operator==(const TextId& a, const TextId& b) { return a.m_text == b.m_text; }
    friend bool operator<(const TextId& a, const TextId& b) { return a.m_text < b.m_text; }
    friend size_t qHash(const TextId& id, size_t seed = 0) noexcept { return qHash(id.m_text, seed); }

private:
    QString m_text;
};

struct ItemIdKind;
struct RowKeyKind;

// A server's own id of an item (song, album, artist …) as the server sends it.
using ItemId = TextId<ItemIdKind>;
// The key of an item's library row across servers (see rowIdFor).
using RowKey = TextId<RowKeyKind>;

// The key of an item across servers: the server kind's name, "_", the server
// configuration's id, "_", the server's own item id ("emby_s1_x").
inline QString rowIdFor(const QString& serverType, const QString& serverId, const QString& itemId)
{
    return serverType + u'_' + serverId + u'_' + itemId;
}

inline RowKey rowKeyFor(const QString& serverType, const QString& serverId, const ItemId& itemId)
{
    return RowKey(rowIdFor(serverType, serverId, itemId.text()));
}

// The texts of `ids`, in order: for a request, a query or a column.
template<typename Kind>
QStringList textsOf(const QList<TextId<Kind>>& ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (const TextId<Kind>& id : ids)
        texts << id.text();
    return texts;
}

// `texts` as ids of one kind, in order.
template<typename Id>
QList<Id> idsOf(const QStringList& texts)
{
    QList<Id> ids;
    ids.reserve(texts.size());
    for (const QString& text : texts)
        ids << Id(text);
    return ids;
}

} // namespace vantelo

template<typename Kind>
struct std::hash<vantelo::TextId<Kind>> {
    size_t operator()(const vantelo::TextId<Kind>& id) const noexcept { return qHash(id.text()); }
};
