import QtQuick
import QtQuick.Controls
import Vantelo

// A settings row ending in a switch. The switch shows `checked`; toggling it
// (or pressing the row) reports the new value through `toggledTo` and writes
// nothing itself: the page stores the value and `checked` follows.
SettingsTile {
    id: tile
    objectName: "settingsSwitchTile"
    // `checked` (the button's own, never toggled by a press: not checkable) is the value shown.
    signal toggledTo(bool value)

    onClicked: if (enabled) toggledTo(!checked)
    // To a screen reader the row is the check box, named by its title.
    accessibleRole: Accessible.CheckBox
    accessibleCheckable: true
    // Unanswered, Qt would flip `checked` itself behind the owner's back.
    Accessible.onToggleAction: clicked()

    trailing: FlatSwitch {
        objectName: "settingsSwitch"
        checked: tile.checked
        enabled: tile.enabled
        focusPolicy: Qt.NoFocus
        // The row reads as the check box; a second one inside it would only repeat it.
        Accessible.ignored: true
        onToggled: {
            tile.toggledTo(checked)
            // The owner decides: the switch goes on showing `checked`.
            checked = Qt.binding(() => tile.checked)
        }
    }
}
