import QtQuick
import Vantelo

// "Online Music Quality": the streaming quality on Wi-Fi, the DLNA
// compatible mode (not in television mode) and the transcoding format the
// server in use offers.
SettingsPageLayout {
    id: page
    objectName: "audioQualitySettingsPage"
    property var route: ({})
    title: L10n.texts.qualityPageTitle
    decoration: "qrc:/Vantelo/ui/settings/decorations/transcode.svg"

    AudioQualitySettingsModel {
        id: quality
        services: AppServices.settingsServices
    }
    // Kept alive: shown again, it reads the server in use anew.
    onVisibleChanged: if (visible) quality.refresh()

    SettingsSection {
        objectName: "wifiQualitySection"
        title: L10n.texts.qualityWifi
        Repeater {
            model: quality.qualities
            SettingsCheckTile {
                required property var modelData
                objectName: "wifiQualityRow"
                title: modelData.label
                iconName: "graphic_eq"
                checked: modelData.checked
                onClicked: quality.chooseWifiQuality(modelData.value)
            }
        }
    }
    SettingsSection {
        objectName: "dlnaModeSection"
        visible: !quality.tvMode
        SettingsSwitchTile {
            objectName: "dlnaCompatibleModeRow"
            title: L10n.texts.qualityDlnaMode
            description: L10n.texts.qualityDlnaDescription
            iconName: "cast"
            checked: quality.dlnaCompatibleMode
            onToggledTo: (value) => quality.setDlnaCompatibleMode(value)
        }
    }
    SettingsSection {
        objectName: "transcodeFormatSection"
        title: L10n.texts.qualityTranscodeFormat
        Repeater {
            model: quality.transcodeFormats
            SettingsCheckTile {
                required property var modelData
                objectName: "transcodeFormatRow"
                title: modelData.label
                description: modelData.description
                iconName: "music_note"
                checked: modelData.checked
                onClicked: quality.chooseTranscodeFormat(modelData.value)
            }
        }
    }
}
