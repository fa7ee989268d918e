import QtQuick
import Vantelo

// "Enhanced Gestures": the control bar's double-tap switches.
SettingsPageLayout {
    id: page
    objectName: "gestureSettingsPage"
    property var route: ({})
    title: L10n.texts.gestureSettingsTitle

    GestureSettingsModel {
        id: gestures
        services: AppServices.settingsServices
    }

    SettingsSection {
        title: L10n.texts.gestureSettingsControlBar
        SettingsSwitchTile {
            objectName: "doubleTapBarCoverRow"
            title: L10n.texts.gestureSettingsCover
            iconName: "favorite"
            checked: gestures.doubleTapBarCover
            onToggledTo: (value) => gestures.setGesture("doubleTapBarCover", value)
        }
        SettingsSwitchTile {
            objectName: "doubleTapBarLyricRow"
            title: L10n.texts.gestureSettingsLyric
            iconName: "lyrics"
            checked: gestures.doubleTapBarLyric
            onToggledTo: (value) => gestures.setGesture("doubleTapBarLyric", value)
        }
        SettingsSwitchTile {
            objectName: "doubleTapNowPlayingListRow"
            title: L10n.texts.gestureSettingsList
            iconName: "queue_music"
            checked: gestures.doubleTapNowPlayingList
            onToggledTo: (value) => gestures.setGesture("doubleTapNowPlayingList", value)
        }
    }
}
