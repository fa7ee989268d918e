import QtQuick
import QtQuick.Controls
import Vantelo

// A tab label for keyboard and remote control: a rounded box with the label.
// It is highlighted while it is the selected tab and the focus is elsewhere;
// while it has the focus its label takes the focus colour instead.
AbstractButton {
    id: tile
    objectName: "focusLabelTile"
    property bool selected: false
    // What the tile last knew of its focus; it redraws on each change.
    readonly property bool focused: activeFocus

    focusPolicy: Qt.StrongFocus
    implicitWidth: Math.max(label.implicitWidth + leftPadding + rightPadding, 48)
    implicitHeight: label.implicitHeight + topPadding + bottomPadding
    padding: 8
    horizontalPadding: 12
    Accessible.role: Accessible.PageTab
    Accessible.name: text
    Accessible.selected: selected
    Accessible.onPressAction: clicked()
    // The remote's confirm key presses the focused tile.
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select) {
            clicked()
            event.accepted = true
        }
    }

    background: Rectangle {
        objectName: "focusLabelTileBackground"
        radius: 8
        color: tile.selected && !tile.focused ? Qt.rgba(1, 1, 1, 0.2) : "transparent"
        border.width: tile.focused ? 2 : 0
        border.color: Theme.focusChipFocused
    }
    contentItem: Label {
        id: label
        objectName: "focusLabelTileLabel"
        text: tile.text
        font.pixelSize: 20
        elide: Text.ElideRight
        font.bold: tile.focused
        color: tile.focused ? Theme.focusChipFocused : Qt.rgba(1, 1, 1, 0.7)
    }
}
