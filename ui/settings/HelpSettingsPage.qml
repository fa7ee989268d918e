import QtQuick
import Vantelo

// "Help": data transfer, the media engine's options, the interface
// language, the shortcuts and the user documentation.
SettingsPageLayout {
    id: page
    objectName: "helpSettingsPage"
    property var route: ({})
    title: L10n.texts.helpSettingsTitle
    decoration: "qrc:/Vantelo/ui/settings/decorations/help.svg"

    HelpSettingsModel {
        id: help
        services: AppServices.settingsServices
    }

    SettingsSection {
        SettingsNavigationTile {
            objectName: "syncDataRow"
            title: L10n.texts.helpSyncData
            iconName: "qr_code"
            onClicked: help.open("syncData")
        }
        SettingsNavigationTile {
            objectName: "mpvConfigurationRow"
            title: L10n.texts.helpMpvConfiguration
            iconName: "tune"
            onClicked: help.open("mpv")
        }
    }
    SettingsSection {
        SettingsChoiceTile {
            objectName: "appLanguageRow"
            title: L10n.texts.helpAppLanguage
            iconName: "category"
            value: help.language
            items: help.languageChoices
            onChosen: (value) => help.chooseLanguage(value)
            onChoicesOpenChanged: if (choicesOpen) help.languageChoiceOpened()
        }
        SettingsNavigationTile {
            objectName: "shortcutsRow"
            visible: !help.tvMode
            title: L10n.texts.helpShortcuts
            iconName: "menu"
            onClicked: help.open("shortcuts")
        }
        SettingsNavigationTile {
            objectName: "operationGuideRow"
            title: L10n.texts.helpOperationGuide
            iconName: "library_books"
            onClicked: help.open("guide")
        }
        SettingsNavigationTile {
            objectName: "faqRow"
            title: L10n.texts.helpFaq
            iconName: "info"
            onClicked: help.open("faq")
        }
    }
}
