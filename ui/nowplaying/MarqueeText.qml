import QtQuick
import QtQuick.Controls
import Vantelo

// One line that scrolls towards its end when it does not fit: 25 pixels a
// second, 1 s before the first pass, 1 s of rest after a pass, 3 s between
// passes. It animates only while it overflows and is visible.
Item {
    id: marquee
    property alias text: label.text
    property alias font: label.font
    property alias color: label.color
    readonly property bool overflowing: label.implicitWidth > width
    implicitHeight: label.implicitHeight
    implicitWidth: label.implicitWidth
    clip: true
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Label {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        Accessible.ignored: true
    }
    SequentialAnimation {
        running: marquee.overflowing && marquee.visible
        loops: Animation.Infinite
        onStopped: label.x = 0
        PauseAnimation { duration: 1000 }
        NumberAnimation {
            target: label
            property: "x"
            from: 0
            to: marquee.width - label.implicitWidth
            duration: Math.max(0, label.implicitWidth - marquee.width) / 25 * 1000
        }
        PauseAnimation { duration: 1000 }
        PropertyAction { target: label; property: "x"; value: 0 }
        PauseAnimation { duration: 2000 }
    }
}
