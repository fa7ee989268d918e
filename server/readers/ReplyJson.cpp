/*
 * Parses JSON replies with simdjson and reads typed values out of them. A JsonReply borrows a
 * parser from a small per-thread pool, parses the body into it, and gives the parser back when
 * destroyed. JsonReplyFields then finds keys in a map with a cursor that remembers the last hit,
 * and the json functions turn what it finds into Qt and number types. Lookups by key go through
 * field, so a null value reads like an absent one; the strict readers throw on a value of the
 * wrong kind, while the lenient ones return none, false or a text form.
 */
#include "server/readers/ReplyJson.h"

#include "core/text/NestingDepth.h"
#include "model/records/ModelText.h"

#include <limits>
#include <vector>

namespace vantelo {

namespace {

JsonValue parseInto(simdjson::dom::parser& parser, std::string_view body)
{
    JsonValue root;
    // The true lets simdjson copy a body that lacks the padding it needs, so callers can pass
    // plain bytes. The parsed tree and its strings live in the parser, which means the body may go
    // away afterwards but the parser may not.
    const auto error = parser.parse(body.data(), body.size(), true).get(root);
    if (error)
        throw ReplyReadError(
            ReplyReadError::Kind::format, QStringLiteral("reply"),
            QStringLiteral("The reply is not JSON: %1").arg(QString::fromUtf8(simdjson::error_message(error))));
    return root;
}

} // namespace

std::unique_ptr<simdjson::dom::parser> newReplyParser()
{
    // Starts at the smallest capacity and grows with the replies it parses; the nesting limit set
    // here stays in force as it grows.
    auto parser = std::make_unique<simdjson::dom::parser>();
    // Allocation fails only without memory; the first parse then reports it.
    const simdjson::error_code allocated = parser->allocate(simdjson::dom::MINIMAL_DOCUMENT_CAPACITY, kMaxNestingDepth);
    (void)allocated;
    return parser;
}

JsonReply::JsonReply(const QByteArray& body) : JsonReply(std::string_view(body.constData(), size_t(body.size()))) { }

namespace {

// Parsers kept warm between replies: a parser sized for the last page of a sync
// reads the next page without allocating and touching fresh memory.
constexpr size_t kIdleParsers = 2;

// One pool per thread, so no lock is needed. A reply destroyed on another thread leaves its parser
// in that thread's pool.
std::vector<std::unique_ptr<simdjson::dom::parser>>& idleParsers()
{
    thread_local std::vector<std::unique_ptr<simdjson::dom::parser>> parsers;
    return parsers;
}

std::unique_ptr<simdjson::dom::parser> takeParser()
{
    auto& idle = idleParsers();
    if (idle.empty())
        return newReplyParser();
    // Takes the parser returned last. The move leaves a null pointer in the vector, which pop_back
    // must remove or a later call would hand it out.
    auto parser = std::move(idle.back());
    idle.pop_back();
    return parser;
}

} // namespace

// If parsing throws, the destructor does not run, so the parser is freed with the member instead
// of returning to the pool.
JsonReply::JsonReply(std::string_view body) : m_parser(takeParser()) { m_root = parseInto(*m_parser, body); }

JsonReply::JsonReply(JsonReply&&) noexcept = default;
JsonReply& JsonReply::operator=(JsonReply&& other) noexcept
{
    // Parser and root must change hands together, because the root points into its parser's
    // document. The parser held here before goes to other, whose destructor can pool it.
    std::swap(m_parser, other.m_parser);
    std::swap(m_root, other.m_root);
    return *this;
}

JsonReply::~JsonReply()
{
    // A moved-from reply has no parser to return. With an empty pool and three replies ending, the
    // first two parsers are kept and the third is freed. Values taken from this reply must not be
    // used after this, since the next reply may overwrite the same parser.
    if (m_parser && idleParsers().size() < kIdleParsers)
        idleParsers().push_back(std::move(m_parser));
}

std::optional<JsonValue> JsonReplyFields::find(std::string_view key)
{
    // Moves the cursor just past the hit, even when the value is null. A null ends the search too,
    // so a later duplicate of the key is not tried.
    const auto hit = [this](JsonObject::iterator it) -> std::optional<JsonValue> {
        m_next = it;
        ++m_next;
        const JsonValue value = it.value();
        if (value.is_null())
            return std::nullopt;
        return value;
    };
    // Search on from the last hit, then wrap around to it.
    for (auto it = m_next; it != m_object.end(); ++it) {
        if (it.key() == key)
            return hit(it);
    }
    // Covers the entries before the cursor, so no key is compared twice in one lookup. For a map
    // with id, name and size, reading id and then name takes one comparison each; asking for id
    // again checks size first, then wraps to id. An absent key leaves the cursor where it was.
    for (auto it = m_object.begin(); it != m_next; ++it) {
        if (it.key() == key)
            return hit(it);
    }
    return std::nullopt;
}

namespace json {

// Copies the bytes, so the QString outlives the reply they came from.
QString toQString(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QString kindName(JsonValue value)
{
    using Type = simdjson::dom::element_type;
    switch (value.type()) {
    case Type::ARRAY: return QStringLiteral("a list");
    case Type::OBJECT: return QStringLiteral("a map");
    case Type::INT64:
    case Type::UINT64: return QStringLiteral("an integer");
    case Type::DOUBLE: return QStringLiteral("a decimal number");
    case Type::STRING: return QStringLiteral("text");
    case Type::BOOL: return QStringLiteral("a boolean");
    case Type::NULL_VALUE: return QStringLiteral("null");
    }
    return QStringLiteral("an unknown value");
}

namespace {

QString nameOf(std::string_view key) { return toQString(key); }

// An absent required value is reported as "nothing" in place of a kind.
[[noreturn]] void throwWrongType(std::string_view key, const QString& expected, std::optional<JsonValue> found)
{
    throw ReplyReadError::wrongType(nameOf(key), expected, found ? kindName(*found) : QStringLiteral("nothing"));
}

qint64 wholeNumber(JsonValue value, std::string_view key)
{
    using Type = simdjson::dom::element_type;
    if (value.type() == Type::INT64)
        return int64_t(value);
    if (value.type() == Type::UINT64) {
        const uint64_t unsignedValue = value;
        // Takes unsigned values up to 9223372036854775807; 9223372036854775808 falls through to
        // the type error, as a decimal does.
        if (unsignedValue <= uint64_t(std::numeric_limits<qint64>::max()))
            return qint64(unsignedValue);
    }
    throwWrongType(key, QStringLiteral("an integer"), value);
}

} // namespace

std::optional<JsonValue> field(JsonReplyFields& fields, std::string_view key) { return fields.find(key); }

JsonObject asObject(JsonValue value, std::string_view name)
{
    if (!value.is_object())
        throwWrongType(name, QStringLiteral("a map"), value);
    return JsonObject(value);
}

JsonArray asArray(JsonValue value, std::string_view name)
{
    if (!value.is_array())
        throwWrongType(name, QStringLiteral("a list"), value);
    return JsonArray(value);
}

std::optional<QString> optText(JsonReplyFields& fields, std::string_view key)
{
    return optText(field(fields, key), key);
}

std::optional<QString> optText(const std::optional<JsonValue>& value, std::string_view key)
{
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        throwWrongType(key, QStringLiteral("text"), value);
    return toQString(std::string_view(*value));
}

QString requiredText(JsonReplyFields& fields, std::string_view key)
{
    auto text = optText(fields, key);
    if (!text)
        throwWrongType(key, QStringLiteral("text"), std::nullopt);
    return *text;
}

// The fallback covers an absent or null value, not a wrong kind: a number under the key still
// throws. intOr behaves the same way.
QString textOr(JsonReplyFields& fields, std::string_view key, const QString& fallback)
{
    auto text = optText(fields, key);
    return text ? *text : fallback;
}

std::optional<qint64> optInt(JsonReplyFields& fields, std::string_view key)
{
    const auto value = field(fields, key);
    if (!value)
        return std::nullopt;
    return wholeNumber(*value, key);
}

qint64 requiredInt(JsonReplyFields& fields, std::string_view key)
{
    const auto value = field(fields, key);
    if (!value)
        throwWrongType(key, QStringLiteral("an integer"), std::nullopt);
    return wholeNumber(*value, key);
}

qint64 intOr(JsonReplyFields& fields, std::string_view key, qint64 fallback)
{
    return optInt(fields, key).value_or(fallback);
}

std::optional<double> optNumber(JsonReplyFields& fields, std::string_view key)
{
    const auto value = field(fields, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        throwWrongType(key, QStringLiteral("a number"), value);
    // Integers are converted too, so whole numbers beyond 2^53 may be rounded.
    return double(*value);
}

std::optional<bool> optBool(JsonReplyFields& fields, std::string_view key)
{
    const auto value = field(fields, key);
    if (!value)
        return std::nullopt;
    if (!value->is_bool())
        throwWrongType(key, QStringLiteral("a boolean"), value);
    return bool(*value);
}

bool requiredBool(JsonReplyFields& fields, std::string_view key)
{
    const auto value = optBool(fields, key);
    if (!value)
        throwWrongType(key, QStringLiteral("a boolean"), std::nullopt);
    return *value;
}

// Never throws for a wrong kind: the number 1, the text "true", null and a missing key all give
// false.
bool isTrue(JsonReplyFields& fields, std::string_view key)
{
    const auto value = field(fields, key);
    return value && value->is_bool() && bool(*value);
}

std::optional<JsonReplyFields> optObject(JsonReplyFields& fields, std::string_view key)
{
    const auto value = field(fields, key);
    if (!value)
        return std::nullopt;
    // The nested map gets its own cursor, so reading it leaves the position in the outer map
    // alone.
    return asObject(*value, key);
}

std::optional<JsonArray> optArray(JsonReplyFields& fields, std::string_view key)
{
    const auto value = field(fields, key);
    if (!value)
        return std::nullopt;
    return asArray(*value, key);
}

QString anyText(const std::optional<JsonValue>& value)
{
    if (!value)
        return QStringLiteral("null");
    using Type = simdjson::dom::element_type;
    switch (value->type()) {
    case Type::STRING: return toQString(std::string_view(*value));
    case Type::INT64: return QString::number(int64_t(*value));
    case Type::UINT64: return QString::number(uint64_t(*value));
    case Type::DOUBLE: return modeltext::valueText(double(*value));
    case Type::BOOL: return bool(*value) ? QStringLiteral("true") : QStringLiteral("false");
    case Type::NULL_VALUE: return QStringLiteral("null");
    // Lists and maps come out as compact JSON, so every kind has a text form and none throws as a
    // wrong type.
    case Type::ARRAY:
    case Type::OBJECT: return jsonText(*value);
    }
    return QString();
}

QString anyText(JsonReplyFields& fields, std::string_view key) { return anyText(field(fields, key)); }

std::optional<std::string_view> rawText(JsonReplyFields& fields, std::string_view key)
{
    const auto value = field(fields, key);
    if (!value || !value->is_string())
        return std::nullopt;
    // The view points into the parser's memory and is valid only while the reply lives.
    return std::string_view(*value);
}

std::optional<double> decimalOfAnyText(JsonReplyFields& fields, std::string_view key)
{
    return decimalOfAnyText(field(fields, key));
}

std::optional<double> decimalOfAnyText(const std::optional<JsonValue>& value)
{
    if (!value)
        return std::nullopt;
    if (value->is_number())
        return double(*value);
    if (!value->is_string())
        return std::nullopt;
    bool ok = false;
    // Surrounding spaces are dropped and the decimal mark is a point: " 3.5 " gives 3.5, "3,5"
    // gives none.
    const double parsed = toQString(std::string_view(*value)).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(parsed) : std::nullopt;
}

QString itemIdOf(JsonValue item, std::initializer_list<std::string_view> keys)
{
    if (!item.is_object())
        return QString();
    // A fresh cursor, so finding an id does not disturb a reader already working on the same
    // element.
    JsonReplyFields fields = JsonObject(item);
    for (const std::string_view key : keys) {
        // A null key is passed over for the next one: with keys id and title, an element whose id
        // is null and title is "A" gives "A". A numeric id 42 gives "42".
        if (const auto value = field(fields, key))
            return anyText(value);
    }
    return QString();
}

QString jsonText(JsonValue value) { return toQString(simdjson::minify(value)); }

} // namespace json

} // namespace vantelo
