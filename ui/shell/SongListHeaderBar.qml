import QtQuick

// The header bar above a song list: 64 high, padded 12 left and right and 8
// top and bottom, in the given colour with rounded top corners. It shows the
// multi-select bar while selection mode is on, the play-all bar otherwise;
// the lists hand both in.
Item {
    id: bar
    objectName: "songListHeaderBar"

    property color backgroundColor: "transparent"
    property bool multiSelect: false
    property Component multiSelectBar
    property Component playAllBar

    implicitHeight: 64

    // Square bottom corners: a rounded rectangle with its lower half covered.
    Rectangle {
        anchors.fill: parent
        radius: 15
        color: bar.backgroundColor
    }
    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: parent.height / 2
        color: bar.backgroundColor
    }

    Loader {
        objectName: "songListHeaderContent"
        anchors { fill: parent; leftMargin: 12; rightMargin: 12; topMargin: 8; bottomMargin: 8 }
        sourceComponent: bar.multiSelect ? bar.multiSelectBar : bar.playAllBar
    }
}
