#pragma once

#include <QList>
#include <QString>

namespace vantelo {

// A locale exactly as given: language, optional script, optional region.
// Unlike QLocale it infers nothing, so "zh_TW" keeps an empty script (and
// resolves to Simplified Chinese).
struct LocaleId {
    QString language;
    QString script;
    QString region;

    // Reads "zh-Hant-TW", "zh_TW", "en_US.UTF-8", "es"; the script is the
    // four-letter part, the region the two-letter or three-digit one.
    static LocaleId parse(const QString& tag);
    // "zh_Hant_TW", "en", "zh_TW".
    QString toString() const;
    bool operator==(const LocaleId&) const = default;
};

// The supported locales in resolution order: en, es, zh, zh_Hant.
QList<LocaleId> supportedLocales();
// The system's preferred interface languages in its order.
QList<LocaleId> systemPreferredLocales();

} // namespace vantelo
