import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// "Long Audio": from which duration a song counts as long audio, and what
// the player does with long audio. The duration is stored as it is typed.
SettingsPageLayout {
    id: page
    objectName: "longAudioSettingsPage"
    property var route: ({})
    title: L10n.texts.longAudioTitle
    decoration: "qrc:/Vantelo/ui/settings/decorations/settings.svg"

    LongAudioSettingsModel {
        id: longAudio
        services: AppServices.settingsServices
    }

    // A tap beside the field takes the focus out of it.
    TapHandler {
        onTapped: if (durationField.activeFocus) page.forceActiveFocus()
    }

    SettingsSection {
        objectName: "longAudioConditionSection"
        title: L10n.texts.longAudioCondition
        SettingsTile {
            id: durationRow
            objectName: "longAudioDurationRow"
            title: L10n.texts.longAudioLongerThan
            iconName: "timer"
            // Return or the remote's select on the row goes into the field.
            onClicked: durationField.forceActiveFocus()
            trailing: RowLayout {
                spacing: Theme.spacingSmall
                TextField {
                    id: durationField
                    objectName: "longAudioDurationField"
                    // Room for the hint when empty.
                    implicitWidth: 160
                    horizontalAlignment: TextInput.AlignHCenter
                    inputMethodHints: Qt.ImhDigitsOnly
                    validator: RegularExpressionValidator { regularExpression: /[0-9]{0,5}/ }
                    placeholderText: L10n.texts.longAudioEnterDuration
                    Accessible.name: L10n.texts.longAudioLongerThan + L10n.texts.longAudioMinutes
                    Component.onCompleted: text = longAudio.storedDuration
                    onTextEdited: longAudio.applyLongAudioDuration(text)
                    onActiveFocusChanged: TextFieldFocus.report(AppServices.hotkeys, [durationField])
                    Keys.onEscapePressed: durationRow.forceActiveFocus()
                }
                Label {
                    objectName: "longAudioMinutesLabel"
                    text: L10n.texts.longAudioMinutes
                    font.pixelSize: Theme.fontBody
                    color: durationRow.settingsTheme.tileDescription
                    Accessible.ignored: true
                }
            }
        }
    }
    SettingsSection {
        objectName: "longAudioPlaybackSection"
        SettingsSwitchTile {
            objectName: "excludeLongAudioRow"
            title: L10n.texts.longAudioIgnore
            iconName: "skip_next"
            checked: longAudio.excludeLongAudio
            onToggledTo: (value) => longAudio.setSwitch("excludeLongAudio", value)
        }
        SettingsSwitchTile {
            objectName: "rememberLongAudioSpeedRow"
            title: L10n.texts.longAudioRememberSpeed
            iconName: "speed"
            checked: longAudio.rememberLongAudioSpeed
            onToggledTo: (value) => longAudio.setSwitch("rememberLongAudioSpeed", value)
        }
        SettingsSwitchTile {
            objectName: "saveLongAudioProgressRow"
            title: L10n.texts.longAudioRememberProgress
            iconName: "replay"
            checked: longAudio.saveLongAudioProgress
            onToggledTo: (value) => longAudio.setSwitch("saveLongAudioProgress", value)
        }
        SettingsChoiceTile {
            objectName: "rewindSecondsRow"
            title: L10n.texts.longAudioRewind
            iconName: "replay_10"
            value: longAudio.rewindSeconds
            items: longAudio.rewindChoices
            onChosen: (value) => longAudio.chooseRewindSeconds(value)
        }
    }
}
