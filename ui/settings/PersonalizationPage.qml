import QtQuick
import Vantelo

// "Personalization": links to the theme, lyrics and custom-content pages,
// the home page's list kind, the control bar title and four playback
// conveniences.
SettingsPageLayout {
    id: page
    objectName: "personalizationPage"
    property var route: ({})
    title: L10n.texts.personalizationTitle
    decoration: "qrc:/Vantelo/ui/settings/decorations/personalization.svg"

    PersonalizationModel {
        id: personal
        services: AppServices.settingsServices
    }
    // Kept alive: shown again, it reads the server in use anew.
    onVisibleChanged: if (visible) personal.refresh()

    SettingsSection {
        objectName: "generalSection"
        title: L10n.texts.personalGeneral
        SettingsNavigationTile {
            objectName: "themeRow"
            title: L10n.texts.personalTheme
            iconName: "palette"
            onClicked: personal.open("theme")
        }
        SettingsNavigationTile {
            objectName: "lyricsRow"
            visible: !personal.tvMode
            title: L10n.texts.personalLyrics
            iconName: "lyrics"
            onClicked: personal.open("lyrics")
        }
        SettingsNavigationTile {
            objectName: "customContentRow"
            visible: !personal.tvMode
            title: L10n.texts.personalCustomContent
            iconName: "category"
            onClicked: personal.open("customContent")
        }
    }
    SettingsSection {
        title: L10n.texts.personalHomePage
        SettingsChoiceTile {
            objectName: "homeSuggestionRow"
            enabled: personal.homeSuggestionEnabled
            title: L10n.texts.personalRecentFrequent
            iconName: "home"
            value: personal.homeSuggestionType
            items: personal.homeSuggestionChoices
            onChosen: (value) => personal.chooseHomeSuggestionType(value)
        }
    }
    SettingsSection {
        objectName: "controlBarSection"
        visible: !personal.tvMode
        title: L10n.texts.personalControlBar
        SettingsSwitchTile {
            objectName: "alwaysShowTitleRow"
            title: L10n.texts.personalAlwaysShowTitle
            iconName: "music_note"
            checked: personal.showTitleInControlBar
            onToggledTo: (value) => personal.setSwitch("showTitleInControlBar", value)
        }
    }
    SettingsSection {
        title: L10n.texts.personalPlay
        SettingsSwitchTile {
            objectName: "autoOpenPlayingPageRow"
            title: L10n.texts.personalAutoOpen
            iconName: "play_arrow"
            checked: personal.autoOpenPlayingPage
            onToggledTo: (value) => personal.setSwitch("autoOpenPlayingPage", value)
        }
        SettingsSwitchTile {
            objectName: "musicRoamingRow"
            title: L10n.texts.personalRoaming
            iconName: "shuffle"
            checked: personal.musicRoamingMode
            onToggledTo: (value) => personal.setSwitch("musicRoamingMode", value)
        }
        SettingsSwitchTile {
            objectName: "autoKeepScreenOnRow"
            title: L10n.texts.personalKeepScreenOn
            iconName: "computer"
            checked: personal.autoKeepScreenOn
            onToggledTo: (value) => personal.setSwitch("autoKeepScreenOn", value)
        }
        SettingsSwitchTile {
            objectName: "doubleClickToPlayRow"
            title: L10n.texts.personalDoubleClick
            iconName: "play_arrow"
            checked: personal.doubleClickToPlay
            onToggledTo: (value) => personal.setSwitch("doubleClickToPlay", value)
        }
    }
}
