/*
 * Adds date-time, list and text conversions to the general JSON field reads, for use by the server
 * records.
 */
#include "server/records/RecordJson.h"

#include "core/text/DateFormat.h"

namespace vantelo {

Json millisJsonOf(const QDateTime& dateTime) { return Json(dateTime.toMSecsSinceEpoch()); }

Json millisJsonOf(const std::optional<QDateTime>& dateTime)
{
    return dateTime ? millisJsonOf(*dateTime) : Json(nullptr);
}

QDateTime requiredMillis(const JsonFields& fields, std::string_view key)
{
    const auto millis = fields.requiredInteger<qint64>(key);
    // An out_of_range from the conversion becomes a failure that names the key, like those of the
    // other field reads.
    try {
        return dateTimeFromMillis(millis);
    } catch (const std::out_of_range&) {
        JsonFields::fail(key, "is out of range");
    }
}

const Json* optionalList(const JsonFields& fields, std::string_view key)
{
    const Json* value = fields.find(key);
    if (value && !value->is_array())
        JsonFields::fail(key, "is not a list");
    return value;
}

// Check is_string() before calling: get_ref throws on a value of another type.
QString qstringOf(const Json& text) { return QString::fromStdString(text.get_ref<const std::string&>()); }

} // namespace vantelo
