import QtQuick
import QtQuick.Controls
import Vantelo

// An icon button of a song tool's card, named by its tooltip.
ToolButton {
    id: button
    property string iconName
    property string label
    // What the button acts on, so that every card's buttons read apart.
    property string subject
    property color tint: Theme.colors.onSurfaceVariant
    icon.source: "image://icon/" + iconName + "/" + String(tint).slice(1)
    icon.color: tint
    icon.width: Theme.iconSmall + 4
    icon.height: Theme.iconSmall + 4
    focusPolicy: Qt.StrongFocus
    Accessible.name: subject === "" ? label : label + " · " + subject
    Accessible.onPressAction: clicked()
    ToolTip.visible: hovered
    background: Rectangle {
        implicitWidth: 36
        implicitHeight: 36
        radius: width / 2
        color: button.hovered || button.visualFocus || button.down ? Theme.colors.surfaceContainerHighest
                                                                      : "transparent"
    }
    ToolTip.text: label
}
