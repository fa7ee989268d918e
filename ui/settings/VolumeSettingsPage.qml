import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// "Volume": fades, replay gain with its album or track preference and the
// pre-amplifier (not in television mode). Every change is in force at once.
SettingsPageLayout {
    id: page
    objectName: "volumeSettingsPage"
    property var route: ({})
    title: L10n.texts.volumeTitle
    decoration: "qrc:/Vantelo/ui/settings/decorations/settings.svg"

    VolumeSettingsModel {
        id: volume
        services: AppServices.settingsServices
    }

    SettingsSection {
        objectName: "volumeGeneralSection"
        SettingsSwitchTile {
            objectName: "fadeInOutRow"
            title: L10n.texts.volumeFade
            iconName: "volume_up"
            checked: volume.fadeInOut
            onToggledTo: (value) => volume.setFadeInOut(value)
        }
        SettingsSwitchTile {
            objectName: "replayGainRow"
            title: L10n.texts.volumeReplayGain
            description: L10n.texts.volumeReplayGainNote
            iconName: "graphic_eq"
            checked: volume.replayGain
            onToggledTo: (value) => volume.setReplayGain(value)
        }
    }
    SettingsSection {
        objectName: "preferGainSection"
        visible: volume.replayGain
        title: L10n.texts.volumePrefer
        SettingsSwitchTile {
            objectName: "preferAlbumGainRow"
            title: L10n.texts.volumePreferAlbum
            iconName: "album"
            checked: volume.preferAlbumGain
            onToggledTo: (value) => volume.setPreferAlbumGain(value)
        }
        SettingsSwitchTile {
            objectName: "preferTrackGainRow"
            title: L10n.texts.volumePreferTrack
            description: L10n.texts.volumeAlbumNote
            iconName: "music_note"
            checked: !volume.preferAlbumGain
            onToggledTo: (value) => volume.setPreferTrackGain(value)
        }
    }
    SettingsSection {
        objectName: "preamplifierSection"
        visible: volume.showsPreamplifier
        SettingsTile {
            objectName: "preamplifierHeaderRow"
            title: L10n.texts.volumePreamp
            iconName: "tune"
            focusPolicy: Qt.NoFocus
            Accessible.ignored: true
            trailing: Button {
                objectName: "preamplifierResetButton"
                flat: true
                text: L10n.texts.volumeReset
                contentItem: Label {
                    text: parent.text
                    font.pixelSize: Theme.fontBody
                    color: Theme.colors.primary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                Accessible.name: L10n.texts.volumePreamp + " · " + text
                Accessible.onPressAction: clicked()
                onClicked: volume.resetPreAmplification()
            }
        }
        SettingsTile {
            objectName: "preamplifierValueRow"
            title: L10n.texts.volumeValue
            focusPolicy: Qt.NoFocus
            accessibleRole: Accessible.StaticText
            Accessible.name: title
            Accessible.description: volume.preAmplificationText
            trailing: Label {
                objectName: "preamplifierValue"
                text: volume.preAmplificationText
                font.pixelSize: Theme.fontBody
                color: Theme.colors.primary
                Accessible.ignored: true
            }
        }
        Slider {
            id: preamplifier
            objectName: "preamplifierSlider"
            x: Theme.spacingLarge
            width: parent.width - 2 * Theme.spacingLarge
            from: -15.0
            to: 15.0
            stepSize: 0.1
            snapMode: Slider.SnapAlways
            value: volume.preAmplification
            Accessible.name: L10n.texts.volumePreamp
            Accessible.description: volume.preAmplificationText
            onMoved: volume.dragPreAmplification(value)
            // Let go (mouse or key released): written and applied.
            onPressedChanged: if (!pressed) volume.finishPreAmplification()
        }
        SettingsTile {
            objectName: "preamplifierNoteRow"
            description: L10n.texts.volumePreampNote
            focusPolicy: Qt.NoFocus
            accessibleRole: Accessible.StaticText
            Accessible.name: description
        }
    }
}
