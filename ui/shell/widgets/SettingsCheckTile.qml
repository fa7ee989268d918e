import QtQuick
import Vantelo

// A settings row that is one option of a choice: a check mark at its end
// while it is the option in force. Pressing it sends `clicked`; the page
// stores the choice and `checked` follows.
SettingsTile {
    id: tile
    objectName: "settingsCheckTile"
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: checked

    trailing: Icon {
        objectName: "settingsCheckMark"
        visible: tile.checked
        name: "check"
        size: Theme.iconSmall
        color: Theme.colors.primary
    }
}
