/*
 * Converts a server's scan state to JSON and back, reading the last scan time more leniently than
 * the other fields.
 */
#include "server/records/ScanStatus.h"

#include "core/text/DateFormat.h"
#include "model/records/ModelDates.h"

namespace vantelo {

namespace {

std::optional<QDateTime> lastScanFrom(const Json* value)
{
    if (!value)
        return std::nullopt;
    if (value->is_string())
        return parseLocalDateTime(qstringOf(*value));
    if (value->is_number_integer()) {
        // Unlike requiredMillis, a number outside the date range gives no date here, so a bad scan
        // time does not cost the whole status.
        try {
            return dateTimeFromMillis(value->get<qint64>());
        } catch (const std::out_of_range&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

Json scanStatusToJson(const ScanStatus& status)
{
    Json json = Json::object();
    json["scanning"] = status.scanning;
    json["count"] = status.count ? Json(*status.count) : Json(nullptr);
    json["folderCount"] = status.folderCount;
    // Written as milliseconds whatever form was read, so a date that came in as text is stored as
    // a number.
    json["lastScan"] = millisJsonOf(status.lastScan);
    return json;
}

ScanStatus scanStatusFromJson(const Json& json)
{
    const JsonFields fields(json);
    ScanStatus status;
    status.scanning = fields.requiredBoolean("scanning");
    status.count = fields.optionalInteger<qint64>("count");
    status.folderCount = fields.integer<qint64>("folderCount", 0);
    status.lastScan = lastScanFrom(fields.find("lastScan"));
    return status;
}

} // namespace vantelo
