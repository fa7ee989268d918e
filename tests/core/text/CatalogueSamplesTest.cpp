/*
 * Checks that the catalogue samples are real catalogue texts which together hold each character
 * used in the four languages, while staying few. The samples are first merged into one character
 * set, then the whole catalogue is compared with it.
 */
#include "core/text/AppLocalizations.h"
#include "core/text/CatalogueSamples.h"
#include "core/text/Message.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace vantelo;

namespace {

// Works on code points, so a character outside the basic plane counts once and not as two
// surrogate halves.
QSet<uint> charactersOf(const QString& text)
{
    const QList<uint> characters = text.toUcs4();
    return QSet<uint>(characters.cbegin(), characters.cend());
}

} // namespace

TEST(CatalogueSamples, FewWholeTextsHoldingEveryCharacterOfEveryLanguage)
{
    using Language = AppLocalizations::Language;
    const QStringList samples = catalogueSamples();
    QSet<uint> covered;
    for (const QString& sample : samples) {
        const QSet<uint> characters = charactersOf(sample);
        // Each sample brings at least one character the ones before it lack.
        EXPECT_FALSE(covered.contains(characters)) << sample.toStdString();
        covered.unite(characters);
    }

    // A set, so a text that reads the same in several languages counts once in the size limit at
    // the end.
    QSet<QString> texts;
    for (const Language language : {Language::zhHans, Language::zhHant, Language::es, Language::en}) {
        for (const QString& id : MessageTable::ids()) {
            const QString text = MessageTable::find(id)->in(AppLocalizations(language));
            texts.insert(text);
            EXPECT_TRUE(covered.contains(charactersOf(text))) << text.toStdString();
        }
    }
    for (const QString& sample : samples)
        EXPECT_TRUE(texts.contains(sample)) << sample.toStdString() << " is no catalogue text";
    // Traditional, Simplified, Spanish and English letters all come in.
    for (const QString& telling : {QStringLiteral("刪"), QStringLiteral("删"), QStringLiteral("ñ"), QStringLiteral("W")})
        EXPECT_TRUE(covered.contains(telling.toUcs4().constFirst())) << telling.toStdString();
    // With 300 distinct texts, for example, at most 99 samples would pass.
    EXPECT_LT(samples.size(), texts.size() / 3);
}
