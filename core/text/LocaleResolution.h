#pragma once

#include "core/text/AppLanguage.h"
#include "core/text/LocaleId.h"

#include <optional>

namespace vantelo {

// The application locale from the user's choice and the system's preferred
// locales: a chosen language wins; with "system" the first preferred locale
// whose language is supported (kept as given, so its region survives), unless
// its script contradicts the supported one; English otherwise. Nothing only
// when English is not among the supported locales.
std::optional<LocaleId> resolveAppLocale(const QList<LocaleId>& preferred, const QList<LocaleId>& supported,
                                         AppLanguage choice);

} // namespace vantelo
