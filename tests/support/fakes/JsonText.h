#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace vantelo::test {

// Writes one JSON object as text, member by member, in the order given: the
// fakes of large libraries answer thousands of items a page, which a JSON
// document tree builds far more slowly.
class JsonObjectText {
public:
    JsonObjectText() { m_text.append('{'); }

    JsonObjectText& text(const char* key, const QString& value);
    JsonObjectText& number(const char* key, qint64 value);
    JsonObjectText& decimal(const char* key, double value);
    JsonObjectText& boolean(const char* key, bool value);
    // ISO 8601 in UTC with milliseconds, as Navidrome writes dates.
    JsonObjectText& date(const char* key, const QDateTime& value);
    // `json` must already be JSON text (an object, a list).
    JsonObjectText& raw(const char* key, const QByteArray& json);

    QByteArray done() const { return m_text + '}'; }

private:
    void key(const char* name);

    QByteArray m_text;
};

// A JSON string literal of `value`, quotes included.
QByteArray jsonString(const QString& value);

} // namespace vantelo::test
