/*
 * Walks the registered messages language by language and keeps a text only if it adds a code point
 * to `seen`. That set is shared by the four passes, so a later language contributes only what the
 * earlier ones lacked.
 */
#include "core/text/CatalogueSamples.h"

#include "core/text/AppLocalizations.h"
#include "core/text/Message.h"

#include <QSet>

namespace vantelo {

QStringList catalogueSamples()
{
    using Language = AppLocalizations::Language;
    QStringList samples;
    QSet<char32_t> seen;
    const QStringList ids = MessageTable::ids();
    for (const Language language : {Language::zhHans, Language::zhHant, Language::es, Language::en}) {
        const AppLocalizations catalogue(language);
        for (const QString& id : ids) {
            const QString text = MessageTable::find(id)->in(catalogue);
            bool brings = false;
            // The loop runs to the end even after a new character, because all of them must be
            // recorded.
            for (const char32_t c : text.toUcs4()) {
                if (!seen.contains(c)) {
                    seen.insert(c);
                    brings = true;
                }
            }
            if (brings)
                samples << text;
        }
    }
    return samples;
}

} // namespace vantelo
