/*
 * Writes Qt texts as JSON and reads the keys of one JSON object back as checked C++ values. The
 * optional getters look a key up with find, which treats absent and null alike, and check the JSON
 * type before converting. The getters with a default build on them and replace only a missing
 * value, while the required ones throw for it. A value of the wrong type throws through
 * JsonFields::fail in whichever form is called, so a default never hides it.
 */
#include "core/settings/SettingsJson.h"

namespace vantelo {

Json jsonOf(const QStringList& texts)
{
    // Starting from an array keeps an empty list as [], where a default-constructed Json would be
    // written as null.
    Json list = Json::array();
    for (const QString& text : texts)
        list.push_back(text.toStdString());
    return list;
}

// Json's own number formatting keeps the trailing .0, so 1280 gives 1280.0 where QString::number
// would give 1280.
QString realText(double value) { return QString::fromStdString(Json(value).dump()); }

// Keeps a reference, not a copy, so the object must outlive this wrapper.
JsonFields::JsonFields(const Json& object) : m_object(object)
{
    if (!object.is_object())
        throw SettingsReadError(std::string("expected a JSON object, found ") + object.type_name());
}

void JsonFields::fail(std::string_view key, std::string_view problem)
{
    throw SettingsReadError("\"" + std::string(key) + "\" " + std::string(problem));
}

const Json* JsonFields::find(std::string_view key) const
{
    const auto it = m_object.find(key);
    if (it == m_object.end() || it->is_null())
        return nullptr;
    return &*it;
}

namespace {

// The value under `key` as T; nothing when missing; fails when `isType` says no.
template<typename T, typename IsType>
std::optional<T> typedValue(const JsonFields& fields, std::string_view key, IsType isType, std::string_view problem)
{
    const Json* value = fields.find(key);
    if (!value)
        return std::nullopt;
    // The check must come before get: nlohmann converts an integer to double without complaint, so
    // only isType makes optionalReal refuse 7 while it accepts 7.0.
    if (!isType(*value))
        JsonFields::fail(key, problem);
    return value->get<T>();
}

template<typename T>
T requiredValue(std::optional<T> value, std::string_view key)
{
    if (!value)
        JsonFields::fail(key, "is missing");
    return std::move(*value);
}

} // namespace

bool JsonFields::boolean(std::string_view key, bool missing) const
{
    return optionalBoolean(key).value_or(missing);
}

std::optional<bool> JsonFields::optionalBoolean(std::string_view key) const
{
    return typedValue<bool>(*this, key, [](const Json& v) { return v.is_boolean(); }, "is not a bool");
}

bool JsonFields::requiredBoolean(std::string_view key) const { return requiredValue(optionalBoolean(key), key); }

double JsonFields::number(std::string_view key, double missing) const
{
    return optionalNumber(key).value_or(missing);
}

std::optional<double> JsonFields::optionalNumber(std::string_view key) const
{
    return typedValue<double>(*this, key, [](const Json& v) { return v.is_number(); }, "is not a number");
}

double JsonFields::real(std::string_view key, double missing) const { return optionalReal(key).value_or(missing); }

std::optional<double> JsonFields::optionalReal(std::string_view key) const
{
    return typedValue<double>(*this, key, [](const Json& v) { return v.is_number_float(); }, "is not a real");
}

QString JsonFields::text(std::string_view key, const QString& missing) const
{
    return optionalText(key).value_or(missing);
}

std::optional<QString> JsonFields::optionalText(std::string_view key) const
{
    const auto text =
        typedValue<std::string>(*this, key, [](const Json& v) { return v.is_string(); }, "is not a text");
    if (!text)
        return std::nullopt;
    return QString::fromStdString(*text);
}

QString JsonFields::requiredText(std::string_view key) const { return requiredValue(optionalText(key), key); }

QStringList JsonFields::textList(std::string_view key, const QStringList& missing) const
{
    return optionalTextList(key).value_or(missing);
}

// An empty list counts as present and is returned as such, so textList's default applies only to
// an absent or null key.
std::optional<QStringList> JsonFields::optionalTextList(std::string_view key) const
{
    const Json* value = find(key);
    if (!value)
        return std::nullopt;
    if (!value->is_array())
        fail(key, "is not a list");
    QStringList list;
    for (const Json& item : *value) {
        // One bad element rejects the whole list: ["a", 1] throws rather than giving just "a".
        if (!item.is_string())
            fail(key, "holds an element that is not a text");
        list << QString::fromStdString(item.get<std::string>());
    }
    return list;
}

// Hands out a copy, which needs a named variable if a JsonFields is to wrap it, since that class
// stores only a reference.
Json JsonFields::object(std::string_view key) const { return optionalObject(key).value_or(Json::object()); }

std::optional<Json> JsonFields::optionalObject(std::string_view key) const
{
    const Json* value = find(key);
    if (!value)
        return std::nullopt;
    if (!value->is_object())
        fail(key, "is not an object");
    return *value;
}

} // namespace vantelo
