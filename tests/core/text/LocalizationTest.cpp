/*
 * Follows a language choice from the system's locale list to the text on screen. The resolution
 * tests map a choice and the preferred locales to a supported locale; the catalogue tests map a
 * locale to its texts; the last test drives the shared Localization object, which asks its two
 * sources again on refresh() or after a language event on the bus. That object outlives the test,
 * so the test puts a harmless source back before it ends.
 */
#include "core/bus/AppEventBus.h"
#include "core/text/AppLocalizations.h"
#include "core/text/CommonMessages.h"
#include "core/text/LocaleResolution.h"
#include "core/text/Localization.h"
#include "core/text/Message.h"
#include "model/events/AppEvents.h"

#include "EventLoop.h"

#include <gtest/gtest.h>

using namespace vantelo;

namespace {

QList<LocaleId> locales(const QStringList& tags)
{
    QList<LocaleId> ids;
    for (const QString& tag : tags)
        ids << LocaleId::parse(tag);
    return ids;
}

// Goes on from the resolved locale to its catalogue, so the table can compare languages and ignore
// regions. value() would throw if nothing were resolved, but with the supported list English is
// there to fall back on.
AppLocalizations::Language resolved(const QStringList& system, AppLanguage choice)
{
    return appLocalizations(resolveAppLocale(locales(system), supportedLocales(), choice).value()).language();
}

} // namespace

TEST(LocaleResolution, ChoiceFirstThenSystemLocalesInOrderElseEnglish)
{
    using L = AppLocalizations::Language;
    struct Case {
        const char* name;
        QStringList system;
        AppLanguage choice;
        L expected;
    };
    // An explicit choice beats the system list. With AppLanguage::system the list is walked in
    // order: in {"de", "es-AR", "zh-Hant"} German has no catalogue and is skipped, then Spanish
    // wins although Chinese would match as well.
    const Case cases[] = {
        {"chosen Traditional on an English system", {"en-US"}, AppLanguage::zhHant, L::zhHant},
        {"chosen Simplified", {"es-ES"}, AppLanguage::zhCn, L::zhHans},
        {"chosen Spanish", {"zh-Hant-TW"}, AppLanguage::es, L::es},
        {"chosen English", {"zh-CN"}, AppLanguage::en, L::en},
        {"Hant with region, then English", {"zh-Hant-TW", "en-US"}, AppLanguage::system, L::zhHant},
        {"Hans script", {"zh-Hans"}, AppLanguage::system, L::zhHans},
        {"plain zh with CN region", {"zh_CN.UTF-8"}, AppLanguage::system, L::zhHans},
        {"TW region without script stays Simplified", {"zh-TW"}, AppLanguage::system, L::zhHans},
        {"Spanish of any region", {"es-MX"}, AppLanguage::system, L::es},
        {"French then British English", {"fr-FR", "en-GB"}, AppLanguage::system, L::en},
        {"French alone falls back to English", {"fr-FR"}, AppLanguage::system, L::en},
        {"German only", {"de-DE"}, AppLanguage::system, L::en},
        {"no system list", {}, AppLanguage::system, L::en},
        {"first supported wins", {"de", "es-AR", "zh-Hant"}, AppLanguage::system, L::es},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolved(c.system, c.choice), c.expected) << c.name;

    // The preferred locale itself comes back, region and all.
    EXPECT_EQ(resolveAppLocale(locales({"zh-Hant-TW"}), supportedLocales(), AppLanguage::system)->toString(),
              QStringLiteral("zh_Hant_TW"));
    // English is a fallback just where the supported list offers it; with Spanish alone nothing
    // matches French and the result is empty, which a caller has to handle.
    EXPECT_FALSE(resolveAppLocale(locales({"fr"}), locales({"es"}), AppLanguage::system).has_value());
}

TEST(LocaleResolution, StoredLanguageNames)
{
    EXPECT_EQ(appLanguageFromName(QStringLiteral("zhHant")), AppLanguage::zhHant);
    EXPECT_EQ(appLanguageFromName(QStringLiteral("es")), AppLanguage::es);
    // An unknown or missing stored name falls back to the system choice, so a bad setting cannot
    // block the language lookup.
    EXPECT_EQ(appLanguageFromName(QStringLiteral("klingon")), AppLanguage::system);
    EXPECT_EQ(appLanguageFromName(QString()), AppLanguage::system);
    EXPECT_EQ(appLanguageName(AppLanguage::zhCn), QStringLiteral("zhCn"));
}

TEST(AppLocalizations, CatalogueByLocaleAndUnsupportedLocale)
{
    using L = AppLocalizations::Language;
    EXPECT_EQ(appLocalizations(LocaleId::parse(QStringLiteral("zh-Hant-HK"))).language(), L::zhHant);
    EXPECT_EQ(appLocalizations(LocaleId::parse(QStringLiteral("zh-SG"))).language(), L::zhHans);
    // Caught by hand because the message matters too: the locale appears in it as fr_FR, with an
    // underscore, though it was parsed from fr-FR.
    try {
        appLocalizations(LocaleId::parse(QStringLiteral("fr-FR")));
        FAIL() << "French has no catalogue";
    } catch (const UnsupportedLocaleError& error) {
        EXPECT_TRUE(QString::fromStdString(error.what())
                        .startsWith(QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"fr_FR\"")));
    }
    EXPECT_EQ(AppLocalizations(L::zhHant).appTitle(), QStringLiteral("韦朵"));
    EXPECT_EQ(AppLocalizations(L::es).appTitle(), QStringLiteral("Vantelo"));
    EXPECT_EQ(AppLocalizations(L::zhHant).languageCode(), QStringLiteral("zh"));
    EXPECT_EQ(AppLocalizations(L::zhHant).text(msg::deleteFailed), QStringLiteral("刪除失敗"));
    EXPECT_EQ(AppLocalizations(L::es).text(msg::importSuccess), QStringLiteral("Importado con éxito"));
}

TEST(Localization, FollowsTheStoredChoiceAndFeedsQmlTexts)
{
    Localization& l10n = Localization::instance();
    AppLanguage choice = AppLanguage::zhHant;
    l10n.setPreferredLocalesSource([] { return QList<LocaleId>{LocaleId::parse(QStringLiteral("en-US"))}; });
    // Holds a reference to the local choice, so assigning choice is enough to change the answer at
    // the next refresh. It must be replaced before this test returns.
    l10n.setLanguageSource([&] { return choice; });
    int changes = 0;
    // Ends the connection when it is destroyed. Declared after changes, it goes first, so the
    // shared object cannot later call a lambda that writes to a dead counter.
    QObject guard;
    QObject::connect(&l10n, &Localization::languageChanged, &guard, [&] { ++changes; });

    l10n.refresh();
    EXPECT_EQ(l10n.appTitle(), QStringLiteral("韦朵"));
    EXPECT_EQ(msg::unknownError.text(), QStringLiteral("未知錯誤"));
    EXPECT_EQ(l10n.texts()->value(QStringLiteral("loading")).toString(), QStringLiteral("加載中..."));

    choice = AppLanguage::system;
    l10n.refresh();
    l10n.refresh(); // nothing changed: no second signal
    // One signal for Traditional Chinese and one for the switch to English.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(l10n.texts()->value(QStringLiteral("loading")).toString(), QStringLiteral("Loading..."));
    EXPECT_NE(MessageTable::find(QStringLiteral("wrongPassword")), nullptr);

    // A saved language change announced on the bus it follows switches the catalogue.
    AppEventBus bus;
    l10n.followLanguageChanges(bus);
    // Set before the event goes out, because the event carries no language and the new one is read
    // from the source.
    choice = AppLanguage::es;
    bus.publishEvent(AppLanguageChangedEvent{});
    // Publishing does not switch the catalogue at once: English stays until the event loop has
    // run.
    EXPECT_EQ(l10n.languageCode(), QStringLiteral("en"));
    test::drainEvents();
    EXPECT_EQ(l10n.texts()->value(QStringLiteral("loading")).toString(), QStringLiteral("Cargando..."));
    // Replaces the source that refers to choice, which is about to go out of scope.
    l10n.setLanguageSource([] { return AppLanguage::system; });
    l10n.refresh();
}
