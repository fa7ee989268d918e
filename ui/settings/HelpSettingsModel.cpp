/*
 * Keeps the application language choice in the settings and sends the help page's rows to their
 * targets. The language travels as an int between page and model but is stored by name, so
 * language() and chooseLanguage() convert in opposite directions. A choice passes through the
 * stored section, the save, the page's own signal and then the event bus. Without services, the
 * reads fall back and the actions do nothing.
 */
#include "ui/settings/HelpSettingsModel.h"

#include "core/bus/AppEventBus.h"
#include "core/text/AppLanguage.h"
#include "core/text/Localization.h"
#include "core/text/Message.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/HelpPages.h"

#include <QVariantMap>

namespace vantelo {

namespace {
const Message kHelpTitle{"helpSettingsTitle", "帮助", "幫助", "Ayuda", "Help"};
const Message kHelpSyncData{"helpSyncData", "同步数据", "同步數據", "Sincronizar datos", "Sync Data"};
const Message kHelpMpv{"helpMpvConfiguration", "MPV 配置", "MPV 配置", "Configuración de MPV", "MPV Configuration"};
const Message kHelpLanguage{"helpAppLanguage", "应用语言", "應用語言", "Idioma de la aplicación", "Application Language"};
const Message kHelpSystem{"helpUseSystemLanguage", "使用系统语言", "使用系統語言", "Usar idioma del sistema",
                          "Use System Language"};
const Message kHelpEnglish{"helpEnglish", "英文", "英文", "Inglés", "English"};
const Message kHelpZhHans{"helpChineseSimplified", "简体中文", "簡體中文", "Chino simplificado", "Chinese(Simplified)"};
const Message kHelpZhHant{"helpChineseTraditional", "繁体中文", "繁體中文", "Chino tradicional", "Chinese(Traditional)"};
const Message kHelpSpanish{"helpSpanish", "西班牙语", "西班牙語", "Español", "Spanish"};
const Message kHelpShortcuts{"helpShortcuts", "快捷键", "快捷鍵", "Atajos", "Shortcuts"};
const Message kHelpGuide{"helpOperationGuide", "操作说明", "操作說明", "Guía de operación", "Operation Guide"};
const Message kHelpFaq{"helpFaq", "常见问题", "常見問題", "Preguntas frecuentes", "FAQ"};

// The label is held by reference, so it must outlive the table; the messages above do, being
// constants of the same namespace scope.
struct HelpLanguageChoice {
    AppLanguage language;
    const Message& label;
};
// The page lists the choices in this order. A new language needs a row here and must also fall
// within the range that chooseLanguage() accepts.
const HelpLanguageChoice kHelpLanguages[] = {{AppLanguage::system, kHelpSystem},
                                             {AppLanguage::en, kHelpEnglish},
                                             {AppLanguage::zhCn, kHelpZhHans},
                                             {AppLanguage::zhHant, kHelpZhHant},
                                             {AppLanguage::es, kHelpSpanish}};
} // namespace

HelpSettingsModel::HelpSettingsModel(QObject* parent) : SettingsPageModel(parent) {}

int HelpSettingsModel::language() const
{
    // Before the section is loaded the page shows the system choice, though a different one may be
    // stored.
    if (!m_services || !m_services->settings().language.isLoaded())
        return int(AppLanguage::system);
    return int(appLanguageFromName(m_services->settings().language.read().language));
}

QVariantList HelpSettingsModel::languageChoices() const
{
    QVariantList choices;
    // The texts are fetched on each call, not kept in the table, so a list read after a language
    // switch can carry the new labels.
    for (const HelpLanguageChoice& choice : kHelpLanguages)
        choices.append(QVariantMap{{QStringLiteral("value"), int(choice.language)},
                                   {QStringLiteral("label"), choice.label.text()}});
    return choices;
}

void HelpSettingsModel::chooseLanguage(int language)
{
    if (!m_services || !m_services->settings().language.isLoaded())
        return;
    // The bounds take system as the lowest value and es as the highest; a language outside them
    // would be refused without a message.
    if (language < int(AppLanguage::system) || language > int(AppLanguage::es))
        return;
    // The name is stored before anything is announced, so a listener that reads the setting on the
    // event finds the new language. Choosing the current language again runs all these steps once
    // more.
    m_services->settings().language.get().language = appLanguageName(AppLanguage(language));
    saveSection(m_services->settings().language);
    emit changed();
    m_services->bus().publishEvent(AppLanguageChangedEvent{});
}

void HelpSettingsModel::languageChoiceOpened()
{
    // The signal belongs to the services object, not to this model, so whoever listens there need
    // not know this page.
    if (m_services)
        emit m_services->languageChoiceOpened();
}

bool HelpSettingsModel::open(const QString& row)
{
    if (!m_services)
        return false;
    AppRouter& router = m_services->router();
    if (row == QLatin1String("syncData"))
        return router.pushNamed(QStringLiteral("qrcodeServices"));
    if (row == QLatin1String("mpv"))
        return router.pushNamed(QStringLiteral("mpvSettings"));
    if (row == QLatin1String("shortcuts"))
        return router.pushNamed(QStringLiteral("hotkeysSettings"));
    // The row's name doubles as the help page's name. True says the row was known; the router's
    // result is not passed on here.
    if (row == QLatin1String("guide") || row == QLatin1String("faq")) {
        // In the browser, or inside the application on a television.
        router.openAddress(helpPageAddress(row));
        return true;
    }
    return false;
}

} // namespace vantelo
