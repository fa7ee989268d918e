import QtQuick
import Vantelo

// The large cover of the now-playing page. In the circle style it sits on a
// vinyl disc that turns once every 20 s while `motion` says so (0 turn,
// 1 hold at the angle, 2 back to the start); the square style is a rounded
// square that never turns. A hidden page or a still disc requests no frames.
// Children go below the disc (the page's lyric box), `belowHeight` high.
Item {
    id: cover
    objectName: "rotatingDiscCover"
    property string source
    property bool circle: true
    property int motion: 1
    property bool shown: true
    property real belowHeight: 0
    default property alias below: belowSlot.data
    readonly property bool turning: spin.running && !spin.paused
    readonly property string picture: source !== "" ? source : "qrc:/Vantelo/resources/app/app_icon.svg"

    DiscLayout {
        id: layout
        side: Math.max(0, Math.min(area.width, area.height))
    }

    Item {
        id: area
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: belowSlot.top }
    }
    Item {
        id: belowSlot
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: cover.belowHeight
    }

    Image {
        id: square
        objectName: "discSquareCover"
        visible: !cover.circle && layout.side > 0
        anchors.centerIn: area
        width: layout.side
        height: layout.side
        source: visible ? layout.shapedPicture(cover.picture, 8 / Math.max(1, width)) : ""
        sourceSize: Qt.size(width, height)
        asynchronous: true
    }

    Item {
        id: disc
        objectName: "discPiece"
        visible: cover.circle && layout.disc > 0
        anchors.centerIn: area
        width: layout.disc
        height: layout.disc

        Rectangle {
            anchors.centerIn: parent
            width: layout.backing
            height: width
            radius: width / 2
            color: Theme.colors.scrim
        }
        // The grooves of the disc picture.
        Repeater {
            model: 6
            Rectangle {
                required property int index
                anchors.centerIn: parent
                width: layout.inner * (1 - index * 0.05)
                height: width
                radius: width / 2
                color: "transparent"
                border.width: 1
                border.color: Theme.colors.outlineVariant
                opacity: 0.35
            }
        }
        Image {
            id: label
            x: layout.inset
            y: layout.inset
            width: layout.cover
            height: layout.cover
            source: disc.visible ? layout.shapedPicture(cover.picture, 0.5) : ""
            sourceSize: Qt.size(width, height)
            asynchronous: true
        }

        NumberAnimation on rotation {
            id: spin
            from: 0
            to: 360
            duration: 20000
            loops: Animation.Infinite
            running: cover.circle && cover.motion !== 2
            paused: running && (cover.motion !== 0 || !cover.shown)
        }
        // Reset: stopped at the start angle.
        Connections {
            target: cover
            function onMotionChanged() { if (cover.motion === 2) disc.rotation = 0 }
        }
    }
}
