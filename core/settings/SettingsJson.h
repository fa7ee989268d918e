#pragma once

// The JSON text of settings sections: typed strict getters, writers and
// enumeration names. Records describe their keys once in a field table
// (SettingsFields.h), which writes and reads them through these.
//
// Writing: `Json` is nlohmann::ordered_json, which keeps insertion order and
// keeps integers and reals apart; absent optional values become null. Reals
// are C++ doubles, so 16.0 is written as 16.0.
//
// Reading: `JsonFields` wraps one object. The getters are strict: a present
// value of another JSON type, an integer that does not fit, or an enumeration
// index outside the enumeration throws SettingsReadError, which makes the
// whole section fall back to its default record (see SettingsStore.h).
// "Missing" means absent or null; the getter's `missing` argument is the value
// used then.
//
// Enumerations: specialise `EnumNames<E>` with the value names in index order;
// `enumByIndex` and `enumByName` read them, `jsonIndexOf` and `jsonNameOf` write them.

#include <QString>
#include <QStringList>
#include <array>
#include <concepts>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace vantelo {

using Json = nlohmann::ordered_json;

// A stored section that cannot be read; its message ends the failure log line.
class SettingsReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Value names of an enumeration whose values are 0..N-1, in index order:
//   template<> struct EnumNames<ThemeType> {
//       static constexpr std::array<std::string_view, 4> names{"defaultTheme", ...};
//   };
template<typename E>
struct EnumNames;

template<typename E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names.size(); };

template<NamedEnum E>
constexpr int enumCount()
{
    return int(EnumNames<E>::names.size());
}

template<NamedEnum E>
QString enumName(E value)
{
    const auto name = EnumNames<E>::names.at(std::size_t(value));
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// The value with this name, or nothing.
template<NamedEnum E>
std::optional<E> enumFromName(std::string_view name)
{
    for (std::size_t i = 0; i < EnumNames<E>::names.size(); ++i) {
        if (EnumNames<E>::names[i] == name)
            return static_cast<E>(i);
    }
    return std::nullopt;
}

template<NamedEnum E>
std::optional<E> enumFromIndex(qint64 index)
{
    if (index < 0 || index >= enumCount<E>())
        return std::nullopt;
    return static_cast<E>(index);
}

// ---- writing ----

inline Json jsonOf(const QString& text) { return text.toStdString(); }
Json jsonOf(const QStringList& texts);
template<typename T>
Json jsonOf(const std::optional<T>& value)
{
    if (!value)
        return nullptr;
    if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, QStringList>)
        return jsonOf(*value);
    else
        return Json(*value);
}
// A real as the settings file writes it: 1280.0, 0.5, 1.5.
QString realText(double value);

template<NamedEnum E>
Json jsonIndexOf(E value)
{
    return int(value);
}
template<NamedEnum E>
Json jsonNameOf(E value)
{
    return std::string(EnumNames<E>::names.at(std::size_t(value)));
}

// ---- reading ----

// Strict typed access to the keys of one JSON object.
class JsonFields {
public:
    // Throws SettingsReadError when `object` is not a JSON object.
    explicit JsonFields(const Json& object);

    // The value under `key`, or nullptr when it is absent or null.
    const Json* find(std::string_view key) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }

    bool boolean(std::string_view key, bool missing) const;
    std::optional<bool> optionalBoolean(std::string_view key) const;
    bool requiredBoolean(std::string_view key) const;

    // A JSON integer that fits T; a real such as 7.0 is a wrong type.
    template<std::integral T = int>
    T integer(std::string_view key, T missing) const
    {
        return optionalInteger<T>(key).value_or(missing);
    }
    template<std::integral T = int>
    std::optional<T> optionalInteger(std::string_view key) const
    {
        const Json* value = find(key);
        if (!value)
            return std::nullopt;
        if (value->is_number_unsigned()) {
            const auto v = value->get<std::uint64_t>();
            if (v <= std::uint64_t(std::numeric_limits<T>::max()))
                return T(v);
        } else if (value->is_number_integer()) {
            const auto v = value->get<std::int64_t>();
            if (std::in_range<T>(v))
                return T(v);
        } else {
            fail(key, "is not an integer");
        }
        fail(key, "is out of range");
    }
    template<std::integral T = int>
    T requiredInteger(std::string_view key) const
    {
        if (auto v = optionalInteger<T>(key))
            return *v;
        fail(key, "is missing");
    }

    // Any JSON number, as a real.
    double number(std::string_view key, double missing) const;
    std::optional<double> optionalNumber(std::string_view key) const;
    // Only a JSON number with a fraction or exponent (as the writer writes reals).
    double real(std::string_view key, double missing) const;
    std::optional<double> optionalReal(std::string_view key) const;

    QString text(std::string_view key, const QString& missing) const;
    std::optional<QString> optionalText(std::string_view key) const;
    QString requiredText(std::string_view key) const;

    // A list whose every element is a text.
    QStringList textList(std::string_view key, const QStringList& missing = {}) const;
    std::optional<QStringList> optionalTextList(std::string_view key) const;

    // A JSON object (empty when missing).
    Json object(std::string_view key) const;
    std::optional<Json> optionalObject(std::string_view key) const;

    // An index inside the enumeration.
    template<NamedEnum E>
    E enumByIndex(std::string_view key, E missing) const
    {
        return optionalEnumByIndex<E>(key).value_or(missing);
    }
    template<NamedEnum E>
    std::optional<E> optionalEnumByIndex(std::string_view key) const
    {
        const auto index = optionalInteger<qint64>(key);
        if (!index)
            return std::nullopt;
        if (auto value = enumFromIndex<E>(*index))
            return value;
        fail(key, "is outside the enumeration");
    }
    template<NamedEnum E>
    E requiredEnumByIndex(std::string_view key) const
    {
        if (auto v = optionalEnumByIndex<E>(key))
            return *v;
        fail(key, "is missing");
    }
    // A value name; an unknown name gives `unknown`, a non-text fails.
    template<NamedEnum E>
    E enumByName(std::string_view key, E missing, E unknown) const
    {
        const auto name = optionalText(key);
        if (!name)
            return missing;
        return enumFromName<E>(name->toStdString()).value_or(unknown);
    }

    [[noreturn]] static void fail(std::string_view key, std::string_view problem);

private:
    const Json& m_object;
};

// A section record: default-constructible (the never-saved record), with its
// store key, its JSON writer and its strict reader.
template<typename R>
concept SettingsRecord = std::default_initializable<R> && requires(const R& record, const Json& json) {
    { R::sectionKey } -> std::convertible_to<const char*>;
    { record.toJson() } -> std::same_as<Json>;
    { R::fromJson(json) } -> std::same_as<R>;
};

} // namespace vantelo
