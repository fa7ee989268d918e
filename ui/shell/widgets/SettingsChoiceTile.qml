import QtQuick
import Vantelo

// A settings row whose value is the label of the current option. Pressing
// the row opens the options beside it; picking one reports its value through
// `chosen`, closing the list without a pick changes nothing. `items` are
// {value, label, leading} maps as PopupChoiceRow takes them.
SettingsTile {
    id: tile
    objectName: "settingsChoiceTile"
    property var value
    property var items: []
    signal chosen(var value)
    // True while the options show.
    readonly property bool choicesOpen: choice.choicesOpen

    onClicked: if (enabled) choice.openChoices()
    // To a screen reader the row is the combo box: its title, then the choice in force.
    accessibleRole: Accessible.ComboBox
    Accessible.description: description === "" ? choice.shownText : choice.shownText + "\n" + description
    // Return and Enter open the options on their release: the release would
    // otherwise reach the opened list and take its current entry at once.
    confirmsOnRelease: true
    onActiveFocusChanged: if (!activeFocus) confirmPressed = false
    Keys.onReleased: (event) => {
        const confirm = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
        if (!confirm || !confirmPressed || event.isAutoRepeat)
            return
        confirmPressed = false
        event.accepted = true
        clicked()
    }

    trailing: PopupChoiceRow {
        id: choice
        enabled: tile.enabled
        value: tile.value
        items: tile.items
        name: tile.title
        buttonReadable: false
        onChosen: (picked) => tile.chosen(picked)
    }
}
