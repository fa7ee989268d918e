/*
 * Keeps header fields in a flat list, where each lookup is a linear scan with caseless name
 * matching. add() appends without looking for duplicates, while set() and merge() replace what is
 * there.
 */
#include "server/http/HttpHeaders.h"

namespace vantelo {

namespace {
bool sameName(const QByteArray& a, const QByteArray& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
} // namespace

HttpHeaders::HttpHeaders(std::initializer_list<Field> fields)
{
    for (const Field& field : fields)
        add(field.first, field.second);
}

void HttpHeaders::set(const QByteArray& name, const QByteArray& value)
{
    // The first match takes the new value but keeps its own spelling of the name; later matches
    // are erased. With A:1, B:2, a:3, setting "a" to 9 leaves A:9, B:2.
    bool placed = false;
    for (auto it = m_fields.begin(); it != m_fields.end();) {
        if (!sameName(it->first, name)) {
            ++it;
        } else if (!placed) {
            it->second = value;
            placed = true;
            ++it;
        } else {
            it = m_fields.erase(it);
        }
    }
    if (!placed)
        m_fields.emplaceBack(name, value);
}

void HttpHeaders::add(const QByteArray& name, const QByteArray& value) { m_fields.emplaceBack(name, value); }

void HttpHeaders::remove(const QByteArray& name)
{
    m_fields.removeIf([&](const Field& field) { return sameName(field.first, name); });
}

void HttpHeaders::merge(const HttpHeaders& other)
{
    // All old fields go before any new one is added. Removing and adding in one loop would let the
    // second "set-cookie" of `other` delete the first. Replaced names move to the end of the list.
    for (const Field& field : other.m_fields)
        remove(field.first);
    for (const Field& field : other.m_fields)
        add(field.first, field.second);
}

bool HttpHeaders::contains(const QByteArray& name) const { return value(name).has_value(); }

std::optional<QByteArray> HttpHeaders::value(const QByteArray& name) const
{
    for (const Field& field : m_fields) {
        if (sameName(field.first, name))
            return field.second;
    }
    return std::nullopt;
}

QByteArray HttpHeaders::valueOr(const QByteArray& name, const QByteArray& fallback) const
{
    // The fallback stands in only for a missing field; one present with an empty value gives that
    // empty value.
    return value(name).value_or(fallback);
}

QList<QByteArray> HttpHeaders::values(const QByteArray& name) const
{
    QList<QByteArray> found;
    for (const Field& field : m_fields) {
        if (sameName(field.first, name))
            found << field.second;
    }
    return found;
}

} // namespace vantelo
