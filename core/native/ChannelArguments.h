#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <stdexcept>

namespace vantelo {

// A channel argument that is missing where required or of the wrong type.
class ChannelArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Strict reads of a call's argument map, as the codec's types demand: an
// integer is never accepted as a double nor the other way round; null is an
// absent value.
class ChannelArguments {
public:
    // Throws when `arguments` is not a map.
    explicit ChannelArguments(const QVariant& arguments);

    bool requiredBool(const QString& key) const;
    std::optional<bool> optionalBool(const QString& key) const;
    std::optional<QString> optionalString(const QString& key) const;
    std::optional<qint64> optionalInt(const QString& key) const;
    std::optional<double> optionalDouble(const QString& key) const;
    // A list whose elements must all be texts.
    std::optional<QStringList> optionalStringList(const QString& key) const;

    static bool isNull(const QVariant& value);
    static bool isInteger(const QVariant& value);
    static bool isDouble(const QVariant& value);
    static QString typeName(const QVariant& value);

private:
    QVariant value(const QString& key) const { return m_map.value(key); }
    // The value under `key`: none for null or absent; throws when `accepts` refuses it.
    std::optional<QVariant> optionalValue(const QString& key, bool (*accepts)(const QVariant&),
                                          const char* expected) const;
    [[noreturn]] void fail(const QString& key, const char* expected) const;

    QVariantMap m_map;
};

} // namespace vantelo
