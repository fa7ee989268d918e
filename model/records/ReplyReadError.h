#pragma once

#include <QString>
#include <stdexcept>

namespace vantelo {

// A reply value that a reader cannot accept: a present value of the wrong kind
// (`type`), a text that does not parse as the number it must be (`format`), or
// a required part of the reply that is missing (`missing`). The message names
// the field.
class ReplyReadError : public std::runtime_error {
public:
    enum class Kind { type, format, missing };

    ReplyReadError(Kind kind, const QString& field, const QString& message)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_field(field), m_message(message)
    {
    }

    Kind kind() const { return m_kind; }
    const QString& field() const { return m_field; }
    const QString& message() const { return m_message; }

    static ReplyReadError wrongType(const QString& field, const QString& expected, const QString& found)
    {
        return ReplyReadError(Kind::type, field,
                              QStringLiteral("\"%1\" must be %2, found %3").arg(field, expected, found));
    }
    static ReplyReadError badFormat(const QString& field, const QString& expected, const QString& text)
    {
        return ReplyReadError(Kind::format, field,
                              QStringLiteral("\"%1\" is not %2: \"%3\"").arg(field, expected, text));
    }
    static ReplyReadError missingPart(const QString& field)
    {
        return ReplyReadError(Kind::missing, field, QStringLiteral("\"%1\" is missing").arg(field));
    }

private:
    Kind m_kind;
    QString m_field;
    QString m_message;
};

} // namespace vantelo
