import QtQuick
import QtQuick.Controls
import Vantelo

// A small text that takes the keyboard or remote focus: white with black
// text while focused, `textColor` (the surrounding text colour when unset)
// otherwise. Enter, Space or a click call `tapped`.
FocusScope {
    id: chip
    objectName: "focusChip"
    property alias text: label.text
    property color textColor: Theme.colors.onSurface
    readonly property bool focused: activeFocus
    signal tapped()

    activeFocusOnTab: true
    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 4
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: chip.tapped()
    Keys.onReturnPressed: chip.tapped()
    Keys.onEnterPressed: chip.tapped()
    Keys.onSpacePressed: chip.tapped()

    Rectangle {
        objectName: "focusChipHighlight"
        anchors.fill: parent
        radius: 4
        color: chip.focused ? "#FFFFFFFF" : "transparent"
    }
    Label {
        id: label
        objectName: "focusChipText"
        x: 6
        y: 2
        width: chip.width - 12
        elide: Text.ElideRight
        color: chip.focused ? "#FF000000" : chip.textColor
    }
    TapHandler {
        onTapped: {
            chip.forceActiveFocus()
            chip.tapped()
        }
    }
}
