#pragma once

#include "core/text/LocaleId.h"

#include <QString>
#include <stdexcept>

namespace vantelo {

class Message;

// The message catalogue in one of its four languages. Texts come from
// Message definitions (see Message.h); this object only says which of the
// four texts applies.
class AppLocalizations {
public:
    enum class Language { zhHans, zhHant, es, en };

    explicit AppLocalizations(Language language = Language::en) : m_language(language) {}

    Language language() const { return m_language; }
    QString text(const Message& message) const;
    // "韦朵" for both Chinese catalogues, "Vantelo" otherwise.
    QString appTitle() const;
    // "zh" for both Chinese catalogues, else "es" or "en"; the few places that
    // only need Chinese-or-not compare this with "zh".
    QString languageCode() const;
    // The locale the catalogue is created for: "zh", "zh_Hant", "es", "en".
    LocaleId locale() const;

    bool operator==(const AppLocalizations&) const = default;

private:
    Language m_language;
};

class UnsupportedLocaleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The catalogue for a locale: zh with script Hant is Traditional Chinese; en,
// es and any other zh give English, Spanish and Simplified Chinese. Any other
// language throws UnsupportedLocaleError ("AppLocalizations.delegate failed to
// load unsupported locale "fr"...").
AppLocalizations appLocalizations(const LocaleId& locale);

} // namespace vantelo
