/*
 * Maps between the interface language and its locale, and supplies the title and message texts for
 * it. A locale is resolved once by appLocalizations; the resulting object then answers from its
 * language value, and a message picks its own text when handed that object.
 */
#include "core/text/AppLocalizations.h"

#include "core/text/Message.h"

namespace vantelo {

QString AppLocalizations::text(const Message& message) const { return message.in(*this); }

QString AppLocalizations::appTitle() const
{
    return m_language == Language::zhHans || m_language == Language::zhHant ? QStringLiteral("韦朵")
                                                                            : QStringLiteral("Vantelo");
}

QString AppLocalizations::languageCode() const { return locale().language; }

LocaleId AppLocalizations::locale() const
{
    switch (m_language) {
    // Simplified Chinese carries no script, so only "Hant" tells the two Chinese locales apart.
    case Language::zhHans: return {QStringLiteral("zh"), {}, {}};
    case Language::zhHant: return {QStringLiteral("zh"), QStringLiteral("Hant"), {}};
    case Language::es: return {QStringLiteral("es"), {}, {}};
    case Language::en: break;
    }
    return {QStringLiteral("en"), {}, {}};
}

AppLocalizations appLocalizations(const LocaleId& locale)
{
    using Language = AppLocalizations::Language;
    // Must come before the plain "zh" test below, which would also match Traditional Chinese. With
    // script "Hant" the result is zhHant; with any other script, or none, "zh" gives zhHans.
    if (locale.language == QStringLiteral("zh") && locale.script == QStringLiteral("Hant"))
        return AppLocalizations(Language::zhHant);
    if (locale.language == QStringLiteral("en"))
        return AppLocalizations(Language::en);
    if (locale.language == QStringLiteral("es"))
        return AppLocalizations(Language::es);
    if (locale.language == QStringLiteral("zh"))
        return AppLocalizations(Language::zhHans);
    // There is no fallback language: a locale such as "fr" ends here, so callers must pass a
    // supported locale or handle the exception.
    throw UnsupportedLocaleError(
        QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"%1\". This is likely an issue "
                       "with the localizations generation tool.")
            .arg(locale.toString())
            .toStdString());
}

} // namespace vantelo
