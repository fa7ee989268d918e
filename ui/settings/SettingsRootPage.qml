import QtQuick
import QtQuick.Controls
import Vantelo

// The "Settings" tab: transmission, playback, the music library (not on a
// television) and the links to the other settings pages. Kept alive while
// hidden, so its scroll position survives.
SettingsPageLayout {
    id: page
    objectName: "settingsRootPage"
    property var route: ({})
    // Room kept free above the first section (the television's tab bar).
    property real listTopInset: 0
    title: L10n.texts.routeSettings
    decoration: "qrc:/Vantelo/ui/settings/decorations/settings.svg"

    SettingsRootModel {
        id: root
        services: AppServices.settingsServices
    }

    Component {
        id: sleepDialog
        SleepTimerDialog {}
    }
    Component {
        id: cancelQuestion
        ConfirmDialog {
            objectName: "settingsTimerQuestion"
            type: "warning"
            title: L10n.texts.settingsTimerWarning
            message: L10n.texts.settingsTimerQuestion
            confirmLabel: L10n.texts.settingsTimerYes
            cancelLabel: L10n.texts.settingsTimerNo
            Keys.onEscapePressed: cancelled(true)
            onConfirmed: {
                AppServices.pageShell.panels.closeTopRoute()
                root.cancelSleepTimer()
            }
            onCancelled: AppServices.pageShell.panels.closeTopRoute()
        }
    }
    function openSleepTimer() {
        if (!AppServices.pageShell)
            return
        if (root.timerRunning)
            AppServices.pageShell.panels.showAppDialog(cancelQuestion, true, true)
        else
            AppServices.pageShell.sleepTimer.showSleepTimerDialog(sleepDialog, false)
    }

    Item { width: 1; height: page.listTopInset; visible: page.listTopInset > 0 }

    SettingsSection {
        objectName: "transmissionSection"
        title: L10n.texts.settingsTransmission
        SettingsSwitchTile {
            objectName: "cacheWhenPlayingRow"
            title: L10n.texts.settingsCacheWhenPlaying
            iconName: "download"
            checked: root.saveWhenStreaming
            onToggledTo: (value) => root.setSaveWhenStreaming(value)
        }
        SettingsChoiceTile {
            objectName: "maxCacheSizeRow"
            visible: root.saveWhenStreaming
            title: L10n.texts.settingsMaxCacheSize
            iconName: "tune"
            value: root.downloadLimit
            items: root.cacheLimitChoices
            onChosen: (value) => root.chooseCacheLimit(value)
        }
        SettingsNavigationTile {
            objectName: "onlineQualityRow"
            title: L10n.texts.settingsOnlineMusicQuality
            iconName: "graphic_eq"
            onClicked: root.open("onlineQuality")
        }
        SettingsNavigationTile {
            objectName: "autoDownloadRow"
            title: L10n.texts.settingsDownloadWhenLaunched
            iconName: "system_update"
            onClicked: root.open("autoDownload")
        }
    }
    SettingsSection {
        objectName: "playSection"
        title: L10n.texts.settingsPlay
        SettingsSwitchTile {
            objectName: "loopPlaybackRow"
            title: L10n.texts.settingsLoopPlayback
            iconName: "repeat"
            checked: root.loopMode
            onToggledTo: (value) => root.setLoopMode(value)
        }
        SettingsSwitchTile {
            objectName: "playWhenLaunchedRow"
            title: L10n.texts.settingsPlayWhenLaunched
            iconName: "play_arrow"
            checked: root.autoPlayOnStart
            onToggledTo: (value) => root.setAutoPlayOnStart(value)
        }
        SettingsTile {
            objectName: "sleepTimerRow"
            title: L10n.texts.settingsSleepTimer
            iconName: "timer"
            onClicked: page.openSleepTimer()
            trailing: Label {
                objectName: "sleepTimerValue"
                text: root.sleepTimerText
                textFormat: Text.PlainText
                color: Theme.colors.onSurfaceVariant
                Accessible.name: text
            }
        }
        SettingsNavigationTile {
            objectName: "volumeRow"
            title: L10n.texts.settingsVolume
            iconName: "volume_up"
            onClicked: root.open("volume")
        }
        SettingsNavigationTile {
            objectName: "longAudioRow"
            title: L10n.texts.settingsLongAudio
            iconName: "radio"
            onClicked: root.open("longAudio")
        }
    }
    SettingsSection {
        objectName: "musicLibrarySection"
        visible: !root.tvMode
        title: L10n.texts.settingsMusicLibrary
        SettingsNavigationTile {
            objectName: "libraryListRow"
            title: L10n.texts.settingsLibraryList
            iconName: "view_list"
            onClicked: root.open("libraryList")
        }
        SettingsNavigationTile {
            objectName: "libraryRow"
            title: L10n.texts.settingsLibrary
            iconName: "library_music"
            onClicked: root.open("library")
        }
    }
    SettingsSection {
        objectName: "moreSection"
        title: L10n.texts.settingsMore
        SettingsNavigationTile {
            objectName: "personalizationRow"
            title: L10n.texts.settingsPersonalization
            iconName: "palette"
            onClicked: root.open("personalization")
        }
        SettingsNavigationTile {
            objectName: "customApiRow"
            title: L10n.texts.settingsCustomApi
            iconName: "link"
            onClicked: root.open("customApi")
        }
        SettingsNavigationTile {
            objectName: "storageRow"
            title: L10n.texts.settingsStorageManagement
            iconName: "folder"
            onClicked: root.open("storage")
        }
        SettingsNavigationTile {
            objectName: "networkRow"
            title: L10n.texts.settingsNetworkSettings
            iconName: "computer"
            onClicked: root.open("network")
        }
        SettingsNavigationTile {
            objectName: "helpRow"
            title: L10n.texts.settingsHelp
            iconName: "library_books"
            onClicked: root.open("help")
        }
        SettingsNavigationTile {
            objectName: "aboutRow"
            title: L10n.texts.settingsAbout
            iconName: "info"
            onClicked: root.open("about")
        }
    }
}
