import QtQuick
import QtQuick.Controls
import Vantelo

// An icon-only button: a bundled icon tinted in `color`, at 0.4 opacity while
// pressed, 20 to 30 pixels square unless `boxSize` says otherwise. `text` is
// its tooltip and accessible name.
AbstractButton {
    id: button
    property string iconName
    property color color: Theme.colors.onSurface
    property int iconSize: 18
    property int boxSize: Math.max(20, Math.min(30, iconSize + 8))

    implicitWidth: Math.max(boxSize, iconSize)
    implicitHeight: Math.max(boxSize, iconSize)
    opacity: pressed ? 0.4 : enabled ? 1 : 0.38
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    ToolTip.visible: hovered && text !== ""
    ToolTip.text: text
    ToolTip.delay: 500
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: button.iconName
            size: button.iconSize
            color: button.color
        }
    }
    background: Rectangle {
        radius: 4
        color: button.visualFocus ? Theme.colors.surfaceContainerHighest : "transparent"
    }
}
