#pragma once

#include "core/settings/SettingsJson.h"

#include <QDateTime>
#include <optional>
#include <string_view>

namespace vantelo {

// Date-times of server records are stored as milliseconds since 1970.
Json millisJsonOf(const QDateTime& dateTime);
Json millisJsonOf(const std::optional<QDateTime>& dateTime);
// A required date-time in milliseconds, read as local time.
QDateTime requiredMillis(const JsonFields& fields, std::string_view key);

// A list under `key` (nullptr when missing or null); another type fails the read.
const Json* optionalList(const JsonFields& fields, std::string_view key);

QString qstringOf(const Json& text);

} // namespace vantelo
