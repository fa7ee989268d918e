import QtQuick
import Vantelo

// "MPV Configuration": the media engine's audio output driver and sample
// format, handed to the local player at once.
SettingsPageLayout {
    id: page
    objectName: "mpvSettingsPage"
    property var route: ({})
    title: L10n.texts.mpvTitle
    decoration: "qrc:/Vantelo/ui/settings/decorations/settings.svg"

    MpvSettingsModel {
        id: mpv
        services: AppServices.settingsServices
    }

    SettingsSection {
        objectName: "audioOutDriverSection"
        title: L10n.texts.mpvOutputDriver
        Repeater {
            model: mpv.drivers
            SettingsCheckTile {
                required property var modelData
                objectName: "audioOutDriverRow"
                title: modelData.label
                iconName: "speaker"
                checked: modelData.checked
                onClicked: mpv.chooseDriver(modelData.value)
            }
        }
    }
    SettingsSection {
        objectName: "audioFormatSection"
        title: "audio-format"
        Repeater {
            model: mpv.formats
            SettingsCheckTile {
                required property var modelData
                objectName: "audioFormatRow"
                title: modelData.label
                iconName: "graphic_eq"
                checked: modelData.checked
                onClicked: mpv.chooseFormat(modelData.value)
            }
        }
    }
}
