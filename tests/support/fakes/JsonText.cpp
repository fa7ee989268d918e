/*
 * JSON is assembled directly as UTF-8 bytes: a member function has key() write the separator and
 * name, appends its value and returns the object for chaining. The constructor has already written
 * the opening brace, and done() returns a closed copy, so more members can still follow it.
 */
#include "fakes/JsonText.h"

namespace vantelo::test {

QByteArray jsonString(const QString& value)
{
    // Escaping byte by byte works because the bytes of a multi-byte UTF-8 character are all 0x80
    // or above and match no case below.
    const QByteArray utf8 = value.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out.append('"');
    for (const char c : utf8) {
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out.append(QByteArray("\\u00") + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0'));
            else
                out.append(c);
        }
    }
    out.append('"');
    return out;
}

void JsonObjectText::key(const char* name)
{
    // A size of 1 means only the opening brace is there, so the first member gets no comma. The
    // name is written unescaped and must need no escaping.
    if (m_text.size() > 1)
        m_text.append(',');
    m_text.append('"').append(name).append("\":");
}

JsonObjectText& JsonObjectText::text(const char* name, const QString& value)
{
    key(name);
    m_text.append(jsonString(value));
    return *this;
}

JsonObjectText& JsonObjectText::number(const char* name, qint64 value)
{
    key(name);
    m_text.append(QByteArray::number(value));
    return *this;
}

JsonObjectText& JsonObjectText::decimal(const char* name, double value)
{
    key(name);
    // Fifteen significant digits keep 0.1 as 0.1, where seventeen would show rounding noise. The
    // value must be finite, as JSON has no form for infinity or NaN.
    m_text.append(QByteArray::number(value, 'g', 15));
    return *this;
}

JsonObjectText& JsonObjectText::boolean(const char* name, bool value)
{
    key(name);
    m_text.append(value ? "true" : "false");
    return *this;
}

JsonObjectText& JsonObjectText::date(const char* name, const QDateTime& value)
{
    // Converting first makes the text end in "Z": 03:04 at +02:00 is written as 01:04.
    return text(name, value.toUTC().toString(Qt::ISODateWithMs));
}

JsonObjectText& JsonObjectText::raw(const char* name, const QByteArray& json)
{
    key(name);
    m_text.append(json);
    return *this;
}

} // namespace vantelo::test
