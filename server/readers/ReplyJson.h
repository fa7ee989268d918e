#pragma once

#include "model/records/ReplyReadError.h"
#include "server/readers/ItemsRead.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <optional>
#include <simdjson.h>
#include <string_view>

namespace vantelo {

// Library replies are read with simdjson's document tree: a 10,000-song reply
// is parsed in milliseconds, where the nlohmann reader behind the settings'
// JsonFields needs a tenth of a second for its lexer alone. A value is "present" when its key exists and is not
// null; the strict readers below throw ReplyReadError naming the key when a
// present value has the wrong kind.
using JsonValue = simdjson::dom::element;
using JsonObject = simdjson::dom::object;
using JsonArray = simdjson::dom::array;

// A parser for replies: one nested deeper than kMaxNestingDepth fails to parse.
std::unique_ptr<simdjson::dom::parser> newReplyParser();

// A parsed reply; the values it hands out live as long as it does.
class JsonReply {
public:
    // Throws ReplyReadError (format, field "reply") for text that is not JSON
    // or is nested too deeply.
    explicit JsonReply(const QByteArray& body);
    explicit JsonReply(std::string_view body);
    JsonReply(JsonReply&&) noexcept;
    JsonReply& operator=(JsonReply&&) noexcept;
    ~JsonReply();

    JsonValue root() const { return m_root; }

private:
    std::unique_ptr<simdjson::dom::parser> m_parser;
    JsonValue m_root;
};

// The fields of one JSON map, looked up by key. Lookups start after the
// previous hit, so reading the keys in the order a server writes them costs
// one comparison each; an absent key costs one pass over the map.
class JsonReplyFields {
public:
    JsonReplyFields(JsonObject object) : m_object(object), m_next(object.begin()) {}

    JsonObject object() const { return m_object; }
    size_t size() const { return m_object.size(); }
    // The value under `key`, none when the key is absent or null.
    std::optional<JsonValue> find(std::string_view key);

private:
    JsonObject m_object;
    JsonObject::iterator m_next;
};

namespace json {

// The kind of a value as error messages name it: "text", "an integer", "a map", ...
QString kindName(JsonValue value);

QString toQString(std::string_view text);

// The value under `key`, none when the key is absent or null.
std::optional<JsonValue> field(JsonReplyFields& fields, std::string_view key);

// The value as a map or a list; throws a type error naming `name` otherwise.
JsonObject asObject(JsonValue value, std::string_view name);
JsonArray asArray(JsonValue value, std::string_view name);

// Text: none when absent; a present non-text throws.
std::optional<QString> optText(JsonReplyFields& fields, std::string_view key);
// The same for a value already found; `key` names it in the error.
std::optional<QString> optText(const std::optional<JsonValue>& value, std::string_view key);
// Text that must be present.
QString requiredText(JsonReplyFields& fields, std::string_view key);
// Text, or `fallback` when absent.
QString textOr(JsonReplyFields& fields, std::string_view key, const QString& fallback = QString());

// Whole numbers (a fraction such as 1.5 or 1.0 is the wrong kind).
std::optional<qint64> optInt(JsonReplyFields& fields, std::string_view key);
qint64 requiredInt(JsonReplyFields& fields, std::string_view key);
qint64 intOr(JsonReplyFields& fields, std::string_view key, qint64 fallback);

// Any number, whole or not.
std::optional<double> optNumber(JsonReplyFields& fields, std::string_view key);

// Booleans: strict forms and the lenient "is exactly true" test.
std::optional<bool> optBool(JsonReplyFields& fields, std::string_view key);
bool requiredBool(JsonReplyFields& fields, std::string_view key);
bool isTrue(JsonReplyFields& fields, std::string_view key);

std::optional<JsonReplyFields> optObject(JsonReplyFields& fields, std::string_view key);
std::optional<JsonArray> optArray(JsonReplyFields& fields, std::string_view key);

// Any value written as text the way the reply's own producer would print it:
// texts as they are, numbers in decimal, booleans as "true"/"false", and an
// absent value as "null".
QString anyText(const std::optional<JsonValue>& value);
QString anyText(JsonReplyFields& fields, std::string_view key);

// The text's UTF-8 bytes when the value is text; none for any other value.
// Dates are read this way: a date never fails a read.
std::optional<std::string_view> rawText(JsonReplyFields& fields, std::string_view key);

// The value's text form parsed as a decimal number: none when it is not one
// (an absent value included).
std::optional<double> decimalOfAnyText(JsonReplyFields& fields, std::string_view key);
std::optional<double> decimalOfAnyText(const std::optional<JsonValue>& value);

// The value written as compact JSON text.
QString jsonText(JsonValue value);

// The id of a list element for failure reports: the text of the first of
// `keys` the element holds; empty when it holds none (or is no map).
QString itemIdOf(JsonValue item, std::initializer_list<std::string_view> keys);

} // namespace json

// Every element of a JSON list read with `readOne`; a failing element is
// reported with its id (see json::itemIdOf) and the others are kept.
template <typename T, typename ReadOne>
ItemsRead<T> readJsonItems(JsonValue list, std::string_view listName, ReadOne readOne,
                           std::initializer_list<std::string_view> idKeys)
{
    return readEachItem<T>(json::asArray(list, listName), readOne,
                           [idKeys](JsonValue item) { return json::itemIdOf(item, idKeys); });
}

} // namespace vantelo
