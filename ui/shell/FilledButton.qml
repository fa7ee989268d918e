import QtQuick
import QtQuick.Controls
import Vantelo

// The main action of a dialog or page, filled with the scheme's primary colour.
// Drawn here rather than by the style: a raised button's fill goes through a
// layer effect the software renderer drops, and the style's white label is
// unreadable on a dark scheme's primary.
Button {
    id: button
    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: 20
        color: Theme.colors.primary
        opacity: button.enabled ? (button.down ? 0.85 : 1) : 0.38
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.colors.onSurface
    }
    contentItem: Label {
        text: button.text
        font: button.font
        color: Theme.colors.onPrimary
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    Accessible.name: text
}
