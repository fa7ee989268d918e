/*
 * Reads single keys out of JSON objects with strict type checks and turns Qt texts and date-times
 * into JSON values. The reads rest on find, which treats a missing key and a null alike; present
 * adds the failure for a key that has to be there. The optional forms ask find first and then hand
 * over to the required form, so a wrong type throws in both. Failed reads surface as
 * RecordReadError.
 */
#include "server/records/JsonFields.h"

#include "core/text/DateFormat.h"

#include <string>

namespace vantelo::jsonfields {

namespace {

// Must not return: requireMillis ends its catch block with this call and has no return value after
// it.
[[noreturn]] void fail(std::string_view key, std::string_view problem)
{
    throw RecordReadError("\"" + std::string(key) + "\": " + std::string(problem));
}

const Json& present(const Json& object, std::string_view key, std::string_view expected)
{
    const Json* value = find(object, key);
    if (!value)
        fail(key, "missing, expected " + std::string(expected));
    return *value;
}

} // namespace

const Json& requireObject(const Json& value, std::string_view what)
{
    if (!value.is_object())
        throw RecordReadError(std::string(what) + ": expected an object, got " + value.type_name());
    return value;
}

// The result points into object, so it is valid only while object lives and stays unchanged.
const Json* find(const Json& object, std::string_view key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

QString requireString(const Json& object, std::string_view key)
{
    const Json& value = present(object, key, "text");
    if (!value.is_string())
        fail(key, std::string("expected text, got ") + value.type_name());
    return jsonToQString(value);
}

std::optional<QString> optionalString(const Json& object, std::string_view key)
{
    if (!find(object, key))
        return std::nullopt;
    return requireString(object, key);
}

QString stringOr(const Json& object, std::string_view key, const QString& fallback)
{
    return optionalString(object, key).value_or(fallback);
}

bool requireBool(const Json& object, std::string_view key)
{
    const Json& value = present(object, key, "bool");
    if (!value.is_boolean())
        fail(key, std::string("expected bool, got ") + value.type_name());
    return value.get<bool>();
}

bool boolOr(const Json& object, std::string_view key, bool fallback)
{
    // A stored false wins over a fallback of true, while a stored text such as "true" still
    // throws.
    return find(object, key) ? requireBool(object, key) : fallback;
}

qint64 requireInt(const Json& object, std::string_view key)
{
    const Json& value = present(object, key, "integer");
    // A real such as 3.0 fails here although its value is whole.
    if (!value.is_number_integer())
        fail(key, std::string("expected integer, got ") + value.type_name());
    return value.get<qint64>();
}

std::optional<qint64> optionalInt(const Json& object, std::string_view key)
{
    if (!find(object, key))
        return std::nullopt;
    return requireInt(object, key);
}

qint64 intOr(const Json& object, std::string_view key, qint64 fallback)
{
    return optionalInt(object, key).value_or(fallback);
}

QDateTime requireMillis(const Json& object, std::string_view key)
{
    const qint64 millis = requireInt(object, key);
    // The out_of_range of the conversion is turned into the error the other reads throw, so
    // callers need no second catch.
    try {
        return dateTimeFromMillis(millis);
    } catch (const std::out_of_range&) {
        fail(key, "date out of range");
    }
}

} // namespace vantelo::jsonfields

namespace vantelo {

Json toJson(const QString& text) { return Json(text.toStdString()); }

Json toJson(const std::optional<QString>& text) { return text ? toJson(*text) : Json(nullptr); }

Json millisToJson(const QDateTime& dateTime) { return Json(dateTime.toMSecsSinceEpoch()); }

Json millisToJson(const std::optional<QDateTime>& dateTime)
{
    return dateTime ? millisToJson(*dateTime) : Json(nullptr);
}

// The value must already be known to be a string, as requireString checks; otherwise get_ref
// throws the JSON library's own type error instead of RecordReadError.
QString jsonToQString(const Json& text) { return QString::fromStdString(text.get_ref<const std::string&>()); }

} // namespace vantelo
