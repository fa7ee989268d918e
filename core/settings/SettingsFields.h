#pragma once

// A section record described once: one table of its fields, from which its
// JSON writer and its strict reader come.
//
//   struct ReplayGainSettings {
//       static constexpr const char* sectionKey = "replay_gain_settings";
//       bool enable = false;
//       double preAmplification = 0.0;
//       static const auto& fields()
//       {
//           static const auto table = settingsFields(field("enable", &ReplayGainSettings::enable),
//                                                    field("preAmplification", &ReplayGainSettings::preAmplification,
//                                                          realOnly));
//           return table;
//       }
//       Json toJson() const;                                // VANTELO_SETTINGS_FIELDS_JSON(ReplayGainSettings)
//       static ReplayGainSettings fromJson(const Json& object);
//   };
//
// The table's order is the written key order (and the order keys are read in,
// so with several bad keys the first one names the failure). A key that is
// missing (absent or null) leaves the default record's value, unless the field
// names its own value `whenMissing` or is `required` (then the section fails).
// An optional member is written as null when empty. The stored form follows
// the member's type (bool, integer, any number, text, text list, JSON object,
// enumeration by index) unless the field names another form: `realOnly`,
// `byName(unknown)`, `namesList(unknown)` or a form of the record's own (a type
// with `Value`, `write(const Value&)` and `read(const JsonFields&, key)`).

#include "core/settings/ObservableValue.h"
#include "core/settings/SettingsJson.h"

#include <QList>
#include <tuple>
#include <type_traits>

namespace vantelo {

namespace settings_fields_detail {

template<typename T>
struct Unobserved {
    using type = T;
};
template<typename T>
struct Unobserved<ObservableValue<T>> {
    using type = T;
};

template<typename T>
struct Optional {
    static constexpr bool is = false;
    using inner = T;
};
template<typename T>
struct Optional<std::optional<T>> {
    static constexpr bool is = true;
    using inner = T;
};

template<typename T>
inline constexpr bool kAlwaysFalse = false;

} // namespace settings_fields_detail

// The plain value behind a member (an observable field's value type).
template<typename M>
using FieldValueOf = typename settings_fields_detail::Unobserved<M>::type;

// A value stored in the form its type implies.
template<typename T>
struct PlainForm {
    using Value = T;

    Json write(const T& value) const
    {
        if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, QStringList>)
            return jsonOf(value);
        else if constexpr (NamedEnum<T>)
            return jsonIndexOf(value);
        else
            return Json(value);
    }

    std::optional<T> read(const JsonFields& in, std::string_view key) const
    {
        if constexpr (std::is_same_v<T, bool>)
            return in.optionalBoolean(key);
        else if constexpr (std::is_integral_v<T>)
            return in.optionalInteger<T>(key);
        else if constexpr (std::is_same_v<T, double>)
            return in.optionalNumber(key);
        else if constexpr (std::is_same_v<T, QString>)
            return in.optionalText(key);
        else if constexpr (std::is_same_v<T, QStringList>)
            return in.optionalTextList(key);
        else if constexpr (std::is_same_v<T, Json>)
            return in.optionalObject(key);
        else if constexpr (NamedEnum<T>)
            return in.optionalEnumByIndex<T>(key);
        else
            static_assert(settings_fields_detail::kAlwaysFalse<T>, "this type needs a form of its own");
    }
};

// A real that must be stored as a JSON real (16.0, not 16).
struct RealOnlyForm {
    using Value = double;
    Json write(double value) const { return value; }
    std::optional<double> read(const JsonFields& in, std::string_view key) const { return in.optionalReal(key); }
};
inline constexpr RealOnlyForm realOnly{};

// An enumeration stored by value name; an unknown name reads as `unknown`.
template<NamedEnum E>
struct ByNameForm {
    using Value = E;
    E unknown;
    Json write(E value) const { return jsonNameOf(value); }
    std::optional<E> read(const JsonFields& in, std::string_view key) const
    {
        const auto name = in.optionalText(key);
        if (!name)
            return std::nullopt;
        return enumFromName<E>(name->toStdString()).value_or(unknown);
    }
};
template<NamedEnum E>
constexpr ByNameForm<E> byName(E unknown)
{
    return {unknown};
}

// A list of enumeration values stored by name; an unknown name reads as
// `unknown`, an element that is not a text fails.
template<NamedEnum E>
struct NamesListForm {
    using Value = QList<E>;
    E unknown;
    Json write(const QList<E>& values) const
    {
        Json list = Json::array();
        for (E value : values)
            list.push_back(jsonNameOf(value));
        return list;
    }
    std::optional<QList<E>> read(const JsonFields& in, std::string_view key) const
    {
        const auto names = in.optionalTextList(key);
        if (!names)
            return std::nullopt;
        QList<E> values;
        for (const QString& name : *names)
            values << enumFromName<E>(name.toStdString()).value_or(unknown);
        return values;
    }
};
template<NamedEnum E>
constexpr NamesListForm<E> namesList(E unknown)
{
    return {unknown};
}

// One row of a record's table: its key, its member and how it is stored.
template<typename R, typename M, typename Form>
struct SettingsField {
    using Record = R;
    using Value = FieldValueOf<M>;
    // The form stores the whole value, or the value inside an optional member.
    static constexpr bool formTakesOptional =
        settings_fields_detail::Optional<Value>::is && !std::is_same_v<typename Form::Value, Value>;
    static_assert(std::is_same_v<typename Form::Value, Value> ||
                      (formTakesOptional && std::is_same_v<std::optional<typename Form::Value>, Value>),
                  "the form does not store this member's type");

    const char* key;
    M R::*member;
    Form form;
    std::optional<Value> missing; // none: the default record's value
    bool isRequired = false;

    // The value used when the key is missing, where it differs from the default record's.
    SettingsField whenMissing(Value value) const
    {
        SettingsField copy = *this;
        copy.missing = std::move(value);
        return copy;
    }
    // A missing key fails the section.
    SettingsField required() const
    {
        SettingsField copy = *this;
        copy.isRequired = true;
        return copy;
    }

    const Value& valueIn(const R& record) const { return record.*member; }

    void write(const R& record, Json& object) const
    {
        const Value& value = valueIn(record);
        if constexpr (formTakesOptional)
            object[key] = value ? form.write(*value) : Json(nullptr);
        else
            object[key] = form.write(value);
    }

    void read(const JsonFields& in, R& record) const
    {
        if (auto value = form.read(in, key))
            record.*member = Value(std::move(*value));
        else if (isRequired)
            JsonFields::fail(key, "is missing");
        else if (missing)
            record.*member = *missing;
    }
};

template<typename R, typename M>
auto field(const char* key, M R::*member)
{
    // An optional member stores its inner value, or null.
    using Plain = PlainForm<typename settings_fields_detail::Optional<FieldValueOf<M>>::inner>;
    return SettingsField<R, M, Plain>{key, member, Plain{}, std::nullopt, false};
}

template<typename R, typename M, typename Form>
auto field(const char* key, M R::*member, Form form)
{
    return SettingsField<R, M, Form>{key, member, std::move(form), std::nullopt, false};
}

// A record's fields in their written order.
template<typename... Fields>
auto settingsFields(Fields... fields)
{
    return std::tuple<Fields...>(std::move(fields)...);
}

template<typename R, typename... Fields>
Json writeSettingsFields(const R& record, const std::tuple<Fields...>& fields)
{
    Json object = Json::object();
    std::apply([&](const auto&... f) { (f.write(record, object), ...); }, fields);
    return object;
}

// Throws SettingsReadError when `object` is not a JSON object or a key does
// not read.
template<typename R, typename... Fields>
R readSettingsFields(const Json& object, const std::tuple<Fields...>& fields)
{
    const JsonFields in(object);
    R record;
    std::apply([&](const auto&... f) { (f.read(in, record), ...); }, fields);
    return record;
}

} // namespace vantelo

// Defines a record's toJson and fromJson from its field table (`Record::fields()`).
#define VANTELO_SETTINGS_FIELDS_JSON(Record)                                                                  \
    Json Record::toJson() const { return writeSettingsFields(*this, fields()); }                              \
    Record Record::fromJson(const Json& object) { return readSettingsFields<Record>(object, fields()); }
