import QtQuick
import QtQuick.Controls
import Vantelo

// A rounded box with a spinner, standing in for content that is loading.
Rectangle {
    objectName: "loadingBox"
    property color fill: Theme.loadingBoxFill
    color: fill
    BusyIndicator {
        anchors.centerIn: parent
        running: parent.visible
    }
}
