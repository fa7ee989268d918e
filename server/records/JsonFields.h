#pragma once

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace vantelo {

// Records keep their JSON in this form: keys stay in writing order and reals
// stay apart from integers.
using Json = nlohmann::ordered_json;

// A stored or received record that does not have the expected shape. The
// message names the key, so a failing section can be told apart in the log.
class RecordReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Strict typed reads of one key of a JSON object. "Required" reads fail when
// the key is missing or null; "optional" reads give nothing (or the default)
// for a missing or null key. A present value of the wrong type always fails.
namespace jsonfields {

const Json& requireObject(const Json& value, std::string_view what);

QString requireString(const Json& object, std::string_view key);
std::optional<QString> optionalString(const Json& object, std::string_view key);
QString stringOr(const Json& object, std::string_view key, const QString& fallback);

bool requireBool(const Json& object, std::string_view key);
bool boolOr(const Json& object, std::string_view key, bool fallback);

qint64 requireInt(const Json& object, std::string_view key);
std::optional<qint64> optionalInt(const Json& object, std::string_view key);
qint64 intOr(const Json& object, std::string_view key, qint64 fallback);

// A date-time stored as milliseconds since 1970 (read as local time).
QDateTime requireMillis(const Json& object, std::string_view key);

// The value under `key`, or nullptr when it is missing or null.
const Json* find(const Json& object, std::string_view key);

} // namespace jsonfields

// Writing helpers: texts as UTF-8 strings, absent values as null.
Json toJson(const QString& text);
Json toJson(const std::optional<QString>& text);
Json millisToJson(const QDateTime& dateTime);
Json millisToJson(const std::optional<QDateTime>& dateTime);
QString jsonToQString(const Json& text);

} // namespace vantelo
