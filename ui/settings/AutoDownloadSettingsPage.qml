import QtQuick
import Vantelo

// "Download When Launched": the song lists downloaded after start-up on
// Wi-Fi (favourites, most played, the library's playlists) and their quality.
SettingsPageLayout {
    id: page
    objectName: "autoDownloadSettingsPage"
    property var route: ({})
    title: L10n.texts.autoDownloadTitle
    decoration: "qrc:/Vantelo/ui/settings/decorations/auto_download.svg"

    AutoDownloadSettingsModel {
        id: autoDownload
        services: AppServices.settingsServices
    }
    Component.onCompleted: autoDownload.refresh()
    // Kept alive: shown again, it reads the library's playlists anew.
    onVisibleChanged: if (visible) autoDownload.refresh()

    SettingsSection {
        objectName: "autoDownloadListSection"
        title: L10n.texts.autoDownloadPlaylist
        Repeater {
            id: choices
            model: autoDownload.choices
            SettingsSwitchTile {
                required property var modelData
                required property int index
                objectName: "autoDownloadRow"
                title: modelData.text
                // The last row tells when the download runs.
                description: index === choices.count - 1 ? L10n.texts.autoDownloadWifiNote : ""
                iconName: modelData.key === "starred_music" ? "favorite"
                        : modelData.key === "frequently_song" ? "recommend" : "queue_music"
                checked: modelData.checked
                onToggledTo: (value) => autoDownload.setChoice(modelData.key, value)
            }
        }
    }
    SettingsSection {
        objectName: "autoDownloadQualitySection"
        title: L10n.texts.autoDownloadQuality
        Repeater {
            model: autoDownload.qualities
            SettingsCheckTile {
                required property var modelData
                objectName: "autoDownloadQualityRow"
                title: modelData.label
                iconName: "graphic_eq"
                checked: modelData.checked
                onClicked: autoDownload.chooseQuality(modelData.value)
            }
        }
    }
}
