#pragma once

#include <QString>

namespace vantelo {

// The user's language choice, stored by name as `language` of the "other"
// settings section ("system" by default).
enum class AppLanguage { system = 0, en = 1, zhCn = 2, zhHant = 3, es = 4 };

// "system", "en", "zhCn", "zhHant", "es".
QString appLanguageName(AppLanguage language);
// Any stored text other than "en", "zhCn", "zhHant" or "es" counts as system.
AppLanguage appLanguageFromName(const QString& name);
// "" for system, "en", "zh" (both Chinese choices), "es".
QString appLanguageCode(AppLanguage language);

// Published when the interface language was changed and saved.
struct AppLanguageChangedEvent {};

} // namespace vantelo
