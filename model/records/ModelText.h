#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace vantelo::modeltext {

// Values as the records' log forms print them: absent values as "null", lists
// joined with "/", reals always with a fraction ("0.0").
QString valueText(const QString& value);
QString valueText(const QStringList& value);
QString valueText(qint64 value);
QString valueText(double value);
QString valueText(bool value);
QString valueText(const QDateTime& value);

template <typename T>
QString valueText(const std::optional<T>& value)
{
    return value ? valueText(*value) : QStringLiteral("null");
}

// Builds "Name{first: a, second: b}".
class FieldList {
public:
    explicit FieldList(const QString& openText) : m_text(openText) {}

    template <typename T>
    FieldList& add(const char* name, const T& value)
    {
        if (!m_first)
            m_text += QStringLiteral(", ");
        m_first = false;
        m_text += QLatin1StringView(name) + QStringLiteral(": ") + valueText(value);
        return *this;
    }
    QString close(const QString& closeText) const { return m_text + closeText; }

private:
    QString m_text;
    bool m_first = true;
};

} // namespace vantelo::modeltext
