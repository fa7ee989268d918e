import QtQuick
import Vantelo

// A settings row that is one option of a choice: a check mark at its end
// while it is the option in force. Pressing it sends `clicked`; the page
// stores the choice and `checked` follows.
SettingsTile {
    id: tile
    objectName: "settingsCheckTile"
    accessibleRole: Accessible.RadioButton
    accessibleCheckable: true
    // Unanswered, Qt would flip `checked` itself behind the owner's back.
    Accessible.onToggleAction: clicked()

    trailing: Icon {
        objectName: "settingsCheckMark"
        visible: tile.checked
        name: "check"
        size: Theme.iconSmall
        color: Theme.colors.primary
    }
}
