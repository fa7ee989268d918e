/*
 * Converts the language choice to its stored name and back, and to a language code. The code is
 * lossy, since both Chinese choices give "zh", so only the name can be turned back into a choice.
 */
#include "core/text/AppLanguage.h"

namespace vantelo {

QString appLanguageName(AppLanguage language)
{
    switch (language) {
    case AppLanguage::en: return QStringLiteral("en");
    case AppLanguage::zhCn: return QStringLiteral("zhCn");
    case AppLanguage::zhHant: return QStringLiteral("zhHant");
    case AppLanguage::es: return QStringLiteral("es");
    case AppLanguage::system: break;
    }
    return QStringLiteral("system");
}

AppLanguage appLanguageFromName(const QString& name)
{
    // Compares against appLanguageName, so each spelling is written once; the match is
    // case-sensitive. A new language must join this list too, or its stored name reads back as
    // system.
    for (AppLanguage language : {AppLanguage::en, AppLanguage::zhCn, AppLanguage::zhHant, AppLanguage::es}) {
        if (name == appLanguageName(language))
            return language;
    }
    return AppLanguage::system;
}

QString appLanguageCode(AppLanguage language)
{
    switch (language) {
    case AppLanguage::en: return QStringLiteral("en");
    case AppLanguage::zhCn:
    case AppLanguage::zhHant: return QStringLiteral("zh");
    case AppLanguage::es: return QStringLiteral("es");
    case AppLanguage::system: break;
    }
    return QString();
}

} // namespace vantelo
