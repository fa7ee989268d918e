#pragma once

#include <QList>
#include <QMetaEnum>
#include <QString>
#include <chrono>
#include <concepts>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace vantelo {

// The printed form of values inside events, states and records, as the logs
// show them:
//   bool "true"/"false"; integers in decimal; doubles always with a fraction
//   ("1000.0", "0.1"); texts as they are; an empty optional "null"; lists
//   "[a, b]"; durations "H:MM:SS.ffffff"; a Q_ENUM value "Type.value".
// A type of one's own prints through a member `QString toString() const` or a
// free `QString toString(const T&)` found next to the type (ADL); a variant
// prints its current alternative.
QString printedDouble(double value);
QString printedDuration(std::chrono::microseconds value);

template<typename T>
QString printed(const T& value);

namespace detail {
template<typename T>
struct IsOptional : std::false_type {};
template<typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template<typename T>
struct IsList : std::false_type {};
template<typename T>
struct IsList<QList<T>> : std::true_type {};
template<typename T, typename A>
struct IsList<std::vector<T, A>> : std::true_type {};
template<typename T>
struct IsVariant : std::false_type {};
template<typename... Ts>
struct IsVariant<std::variant<Ts...>> : std::true_type {};
template<typename T>
struct IsDuration : std::false_type {};
template<typename R, typename P>
struct IsDuration<std::chrono::duration<R, P>> : std::true_type {};
} // namespace detail

template<typename T>
QString printed(const T& value)
{
    if constexpr (requires { { value.toString() } -> std::convertible_to<QString>; }) {
        return value.toString();
    } else if constexpr (requires { { toString(value) } -> std::convertible_to<QString>; }) {
        return toString(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_enum_v<T> && QtPrivate::IsQEnumHelper<T>::Value) {
        const QMetaEnum meta = QMetaEnum::fromType<T>();
        return QString::fromLatin1(meta.enumName()) + QLatin1Char('.')
               + QString::fromLatin1(meta.valueToKey(static_cast<int>(value)));
    } else if constexpr (std::is_integral_v<T>) {
        return QString::number(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return printedDouble(static_cast<double>(value));
    } else if constexpr (std::is_convertible_v<T, QString>) {
        return QString(value);
    } else if constexpr (detail::IsDuration<T>::value) {
        return printedDuration(std::chrono::duration_cast<std::chrono::microseconds>(value));
    } else if constexpr (detail::IsOptional<T>::value) {
        return value ? printed(*value) : QStringLiteral("null");
    } else if constexpr (detail::IsList<T>::value) {
        QStringList parts;
        for (const auto& item : value)
            parts << printed(item);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    } else if constexpr (detail::IsVariant<T>::value) {
        return std::visit([](const auto& alternative) { return printed(alternative); }, value);
    } else {
        static_assert(sizeof(T) == 0, "no printed form for this type: give it a toString()");
    }
}

// Builds "Name { field: value, other: value }", or just "Name" without fields:
//   return TextForm("RestartAppEvent").field("autoGoHome", autoGoHome).field(...);
class TextForm {
public:
    explicit TextForm(QString className) : m_text(std::move(className)) {}

    template<typename T>
    TextForm& field(QStringView name, const T& value)
    {
        m_text += m_fields == 0 ? QStringLiteral(" { ") : QStringLiteral(", ");
        m_text += name;
        m_text += QStringLiteral(": ") + printed(value);
        ++m_fields;
        return *this;
    }

    QString str() const { return m_fields == 0 ? m_text : m_text + QStringLiteral(" }"); }
    operator QString() const { return str(); }

private:
    QString m_text;
    int m_fields = 0;
};

} // namespace vantelo
