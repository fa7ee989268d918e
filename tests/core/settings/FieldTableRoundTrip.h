#pragma once

#include "core/settings/SettingsFields.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace vantelo::test {

// A valid stored value that differs from `value`.
inline bool changed(bool value) { return !value; }
template<std::integral T>
T changed(T value)
{
    return value + 7;
}
inline double changed(double value) { return value + 0.5; }
inline QString changed(const QString& value) { return value + QStringLiteral("é-x"); }
inline QStringList changed(QStringList value) { return value << QStringLiteral("a") << QStringLiteral("ü"); }
inline Json changed(const Json&) { return Json{{"token", "t"}, {"n", 2}}; }
// Whole seconds: every stored time form keeps them.
inline QDateTime changed(const QDateTime&) { return QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)); }
template<NamedEnum E>
E changed(E value)
{
    return E((int(value) + 1) % enumCount<E>());
}
template<NamedEnum E>
QList<E> changed(QList<E> values)
{
    return values << E(1) << E(enumCount<E>() - 1);
}
template<typename T>
std::optional<T> changed(const std::optional<T>& value)
{
    return changed(value.value_or(T()));
}

// Every field of the record's table set to another value than the never-saved
// record's: the written record reads back equal, through its JSON text, and
// each key alone reads back its own value.
template<typename R>
void expectEveryFieldRoundTrips()
{
    const R neverSaved;
    R record;
    std::apply([&](const auto&... f) { ((record.*f.member = changed(f.valueIn(neverSaved))), ...); }, R::fields());
    auto expectChanged = [&](const auto& f) { EXPECT_NE(f.valueIn(record), f.valueIn(neverSaved)) << f.key; };
    std::apply([&](const auto&... f) { (expectChanged(f), ...); }, R::fields());

    const Json written = Json::parse(record.toJson().dump());
    EXPECT_EQ(written.size(), std::tuple_size_v<std::decay_t<decltype(R::fields())>>) << "one key per field";
    EXPECT_EQ(R::fromJson(written), record) << written.dump();

    // Keys the record requires come along with each key.
    Json required = Json::object();
    std::apply([&](const auto&... f) { ((f.isRequired ? void(required[f.key] = written[f.key]) : void()), ...); },
               R::fields());
    auto readAlone = [&](const auto& f) {
        Json alone = required;
        alone[f.key] = written[f.key];
        EXPECT_EQ(f.valueIn(R::fromJson(alone)), f.valueIn(record)) << f.key;
    };
    std::apply([&](const auto&... f) { (readAlone(f), ...); }, R::fields());
}

} // namespace vantelo::test
