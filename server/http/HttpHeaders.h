#pragma once

#include <QByteArray>
#include <QList>
#include <initializer_list>
#include <optional>
#include <utility>

namespace vantelo {

// An ordered list of HTTP header fields. Names compare without case, as HTTP
// says; a name may repeat (several "set-cookie" lines of one reply).
class HttpHeaders {
public:
    using Field = std::pair<QByteArray, QByteArray>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields);

    // Replaces every field of that name by one field, keeping the first one's place.
    void set(const QByteArray& name, const QByteArray& value);
    void add(const QByteArray& name, const QByteArray& value);
    void remove(const QByteArray& name);
    // Sets every field of `other` on this list (its names replace ours).
    void merge(const HttpHeaders& other);

    bool contains(const QByteArray& name) const;
    // The first value of that name.
    std::optional<QByteArray> value(const QByteArray& name) const;
    QByteArray valueOr(const QByteArray& name, const QByteArray& fallback = {}) const;
    QList<QByteArray> values(const QByteArray& name) const;

    const QList<Field>& fields() const { return m_fields; }
    bool isEmpty() const { return m_fields.isEmpty(); }
    qsizetype size() const { return m_fields.size(); }
    bool operator==(const HttpHeaders& other) const = default;

private:
    QList<Field> m_fields;
};

} // namespace vantelo
