/*
 * Settles the locale in two stages: an explicit choice is looked up in the supported list and
 * returned at once, while "system" goes on to match the preferred locales.
 */
#include "core/text/LocaleResolution.h"

namespace vantelo {

namespace {

std::optional<LocaleId> firstLocaleWhere(const QList<LocaleId>& locales, const std::function<bool(const LocaleId&)>& test)
{
    for (const LocaleId& locale : locales) {
        if (test(locale))
            return locale;
    }
    return std::nullopt;
}

} // namespace

std::optional<LocaleId> resolveAppLocale(const QList<LocaleId>& preferred, const QList<LocaleId>& supported,
                                         AppLanguage choice)
{
    const std::optional<LocaleId> englishFallback =
        firstLocaleWhere(supported, [](const LocaleId& s) { return s.language == QStringLiteral("en"); });
    switch (choice) {
    case AppLanguage::en:
    case AppLanguage::es: {
        const QString code = appLanguageCode(choice);
        // If the list lacks the chosen language the result is empty, without trying the
        // preferences.
        return firstLocaleWhere(supported, [&](const LocaleId& s) { return s.language == code; });
    }
    case AppLanguage::zhCn:
        return firstLocaleWhere(supported,
                          [](const LocaleId& s) { return s.language == QStringLiteral("zh") && s.script.isEmpty(); });
    case AppLanguage::zhHant:
        return firstLocaleWhere(supported, [](const LocaleId& s) {
            return s.language == QStringLiteral("zh") && s.script == QStringLiteral("Hant");
        });
    case AppLanguage::system: break;
    }
    // The preferences form the outer loop, so their order decides, not that of the supported list.
    for (const LocaleId& p : preferred) {
        for (const LocaleId& s : supported) {
            if (p.language != s.language)
                continue;
            // "zh_Hant_TW" fails against plain "zh" but matches "zh_Hant"; a preference with no
            // script or with Hans accepts the first entry of its language.
            if (p.script.isEmpty() || p.script == QStringLiteral("Hans") || p.script == s.script)
                return p;
        }
    }
    return englishFallback;
}

} // namespace vantelo
