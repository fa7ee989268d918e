/*
 * Reads typed values out of a call's argument map and throws ChannelArgumentError on a mismatch.
 * The optional scalar readers share optionalValue, which handles absent and null values and
 * applies a type test; the bool and list readers do their own checks. Types are tested before any
 * conversion because QVariant would otherwise convert silently, for example a number to a string.
 */
#include "core/native/ChannelArguments.h"

namespace vantelo {

ChannelArguments::ChannelArguments(const QVariant& arguments)
{
    // Without this test toMap() would turn a wrong type into an empty map, and every optional
    // argument would seem absent.
    if (arguments.typeId() != QMetaType::QVariantMap)
        throw ChannelArgumentError(
            QStringLiteral("arguments must be a map, got %1").arg(typeName(arguments)).toStdString());
    m_map = arguments.toMap();
}

bool ChannelArguments::isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

// Accepts the listed integer types whatever their width or sign; bool and floating-point values
// are refused.
bool ChannelArguments::isInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

bool ChannelArguments::isDouble(const QVariant& value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

QString ChannelArguments::typeName(const QVariant& value)
{
    return isNull(value) ? QStringLiteral("null") : QString::fromLatin1(value.typeName());
}

void ChannelArguments::fail(const QString& key, const char* expected) const
{
    // The three-argument arg() fills all places in one pass, so a "%2" inside the key is not
    // replaced. A typical text is: argument "x" must be a double or null, got int.
    throw ChannelArgumentError(QStringLiteral("argument \"%1\" must be %2, got %3")
                                   .arg(key, QString::fromLatin1(expected), typeName(value(key)))
                                   .toStdString());
}

bool ChannelArguments::requiredBool(const QString& key) const
{
    const QVariant v = value(key);
    // An absent key yields an invalid QVariant, so this one test refuses missing, null and wrongly
    // typed values alike.
    if (v.typeId() != QMetaType::Bool)
        fail(key, "a bool");
    return v.toBool();
}

// The null test must come before accepts, since the type tests passed in would refuse an absent
// value and make it an error.
std::optional<QVariant> ChannelArguments::optionalValue(const QString& key, bool (*accepts)(const QVariant&),
                                                       const char* expected) const
{
    const QVariant v = value(key);
    if (isNull(v))
        return std::nullopt;
    if (!accepts(v))
        fail(key, expected);
    return v;
}

std::optional<bool> ChannelArguments::optionalBool(const QString& key) const
{
    const auto v = optionalValue(key, [](const QVariant& x) { return x.typeId() == QMetaType::Bool; }, "a bool or null");
    return v ? std::optional<bool>(v->toBool()) : std::nullopt;
}

std::optional<QString> ChannelArguments::optionalString(const QString& key) const
{
    const auto v =
        optionalValue(key, [](const QVariant& x) { return x.typeId() == QMetaType::QString; }, "a string or null");
    return v ? std::optional<QString>(v->toString()) : std::nullopt;
}

std::optional<qint64> ChannelArguments::optionalInt(const QString& key) const
{
    const auto v = optionalValue(key, &isInteger, "an integer or null");
    return v ? std::optional<qint64>(v->toLongLong()) : std::nullopt;
}

std::optional<double> ChannelArguments::optionalDouble(const QString& key) const
{
    const auto v = optionalValue(key, &isDouble, "a double or null");
    return v ? std::optional<double>(v->toDouble()) : std::nullopt;
}

// Both a generic list and a QStringList are accepted. An empty list gives an empty QStringList,
// which differs from the nullopt for null or absent, and a single element that is not a string
// rejects the whole list.
std::optional<QStringList> ChannelArguments::optionalStringList(const QString& key) const
{
    const QVariant v = value(key);
    if (isNull(v))
        return std::nullopt;
    if (v.typeId() != QMetaType::QVariantList && v.typeId() != QMetaType::QStringList)
        fail(key, "a list of strings or null");
    QStringList items;
    for (const QVariant& item : v.toList()) {
        if (item.typeId() != QMetaType::QString)
            fail(key, "a list of strings or null");
        items << item.toString();
    }
    return items;
}

} // namespace vantelo
