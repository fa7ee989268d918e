import QtQuick
import Vantelo

// "Theme": the theme type, the seed colour, the custom background, the
// now-playing cover, the settings rows' icons and battery saving.
SettingsPageLayout {
    id: page
    objectName: "themeSettingsPage"
    property var route: ({})
    title: L10n.texts.themeSettingsTitle
    decoration: "qrc:/Vantelo/ui/settings/decorations/theme.svg"

    ThemeSettingsModel {
        id: theme
        services: AppServices.settingsServices
    }

    SettingsSection {
        objectName: "globalSection"
        title: L10n.texts.themeGlobal
        SettingsChoiceTile {
            objectName: "themeTypeRow"
            visible: !theme.tvMode
            title: L10n.texts.themeTypeRow
            iconName: "palette"
            value: theme.themeType
            items: theme.themeTypeChoices
            onChosen: (value) => theme.applyThemeType(value)
        }
        SettingsChoiceTile {
            objectName: "primaryColorRow"
            title: L10n.texts.themePrimaryColor
            iconName: "palette"
            value: theme.primaryColor
            items: theme.primaryColorChoices
            onChosen: (value) => theme.choosePrimaryColor(value)
        }
        SettingsNavigationTile {
            objectName: "customBackgroundRow"
            visible: theme.showsCustomBackground
            title: L10n.texts.themeCustomBackground
            iconName: "grid_view"
            onClicked: theme.open("customBackground")
        }
    }
    SettingsSection {
        title: L10n.texts.themeNowPlayingPage
        SettingsChoiceTile {
            objectName: "coverStyleRow"
            visible: !theme.tvMode
            title: L10n.texts.themeCoverStyle
            iconName: "album"
            value: theme.coverStyle
            items: theme.coverStyleChoices
            onChosen: (value) => theme.chooseCoverStyle(value)
        }
        SettingsNavigationTile {
            objectName: "lyricsStyleRow"
            title: L10n.texts.themeLyricsStyle
            iconName: "lyrics"
            onClicked: theme.open("lyricsStyle")
        }
    }
    SettingsSection {
        title: L10n.texts.themeSettingsPage
        SettingsSwitchTile {
            objectName: "settingsItemIconRow"
            title: L10n.texts.themeSettingsItemIcon
            iconName: "settings"
            checked: theme.showSettingIcon
            onToggledTo: (value) => theme.setShowSettingIcon(value)
        }
    }
    SettingsSection {
        objectName: "batterySection"
        visible: !theme.tvMode
        SettingsSwitchTile {
            objectName: "batterySaveModeRow"
            title: L10n.texts.themeBatterySaveMode
            description: L10n.texts.themeBatterySaveHint
            iconName: "speed"
            checked: theme.powerSaveMode
            onToggledTo: (value) => theme.setPowerSaveMode(value)
        }
    }
}
