/*
 * Reads a filter's variant value as text or as a number, converting between the two where needed.
 */
#include "model/lists/ListFilter.h"

namespace vantelo {

QString ListFilter::text() const
{
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    if (const auto* number = std::get_if<qint64>(&value))
        return QString::number(*number);
    return {};
}

qint64 ListFilter::number() const
{
    if (const auto* number = std::get_if<qint64>(&value))
        return *number;
    // Text that is not a whole decimal number gives 0.
    if (const auto* text = std::get_if<QString>(&value))
        return text->toLongLong();
    return 0;
}

} // namespace vantelo
