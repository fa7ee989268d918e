// The date parsers of replies and rows, and the date printers over what they give.
#include "FuzzSupport.h"
#include "core/text/DateFormat.h"
#include "model/records/ModelDates.h"

#include <stdexcept>

#include <cstring>

using namespace vantelo;
using vantelo::fuzz::readOrRefuse;

namespace {

void printAll(const std::optional<QDateTime>& dateTime)
{
    if (!dateTime)
        return;
    (void)iso8601Text(*dateTime);
    (void)dateTimeLogText(*dateTime);
    (void)formatDateTime(*dateTime);
    (void)toLocalTime(*dateTime);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::startApp();
    const std::string_view utf8(reinterpret_cast<const char*>(data), size);
    const QString text = fuzz::textOf(data, size);
    printAll(parseIso8601(utf8));
    printAll(parseIso8601(QStringView(text)));
    printAll(parseLocalDateTime(std::optional<std::string_view>(utf8)));
    printAll(parseUtcDateTime(std::optional<QString>(text)));
    for (const std::optional<bool> isUtc : {std::optional<bool>(), std::optional<bool>(true), std::optional<bool>(false)})
        printAll(parseDateTimeColumn(text, isUtc));
    readOrRefuse([&] { printAll(plexTimestamp(text, "addedAt")); });

    // The first eight bytes as a number of milliseconds or seconds, the text as a pattern.
    qint64 number = 0;
    std::memcpy(&number, data, std::min(size, sizeof number));
    readOrRefuse<std::out_of_range>([&] { printAll(dateTimeFromMillis(number)); });
    printAll(localTimeAfterEpoch(number));
    (void)formatDateTimePattern(QDateTime::fromMSecsSinceEpoch(number % (qint64(1) << 45), Qt::UTC), text);
    return 0;
}
