import QtQuick
import Vantelo

// The pill above a sheet's content that says it can be dragged.
Item {
    objectName: "dragHandleBar"
    implicitWidth: 50
    implicitHeight: 13
    Rectangle {
        y: 8
        width: 50
        height: 5
        radius: 10
        color: hover.hovered ? Theme.colors.onSurface : Theme.colors.secondary
    }
    HoverHandler { id: hover }
    Accessible.ignored: true
}
