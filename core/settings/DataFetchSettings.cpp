/*
 * Converts the section to and from JSON, with a custom form for its one time value.
 */
#include "core/settings/DataFetchSettings.h"

#include "core/settings/SettingsSections.h"
#include "core/text/DateFormat.h"

namespace vantelo {

Json MillisDateTimeForm::write(const QDateTime& time) const { return time.toMSecsSinceEpoch(); }

std::optional<QDateTime> MillisDateTimeForm::read(const JsonFields& in, std::string_view key) const
{
    const auto millis = in.optionalInteger<qint64>(key);
    if (!millis)
        return std::nullopt;
    try {
        // A missing key reads as nothing, but a number beyond the date range is reported as an
        // error against its key.
        return dateTimeFromMillis(*millis);
    } catch (const std::out_of_range&) {
        JsonFields::fail(key, "is out of range");
    }
}

VANTELO_SETTINGS_FIELDS_JSON(DataFetchSettings)


} // namespace vantelo
