import QtQuick
import QtQuick.Controls
import Vantelo

// The modal loading indicator: while it is open it swallows every input to
// the window below and shows the message and, when given, the progress.
Rectangle {
    id: overlay
    objectName: "loadingOverlay"
    anchors.fill: parent
    z: 900
    visible: Toasts.loadingVisible
    color: "#66000000"

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        anchors.centerIn: parent
        width: Math.max(160, content.implicitWidth + 48)
        height: content.implicitHeight + 40
        radius: 12
        color: "#e0303030"

        Column {
            id: content
            anchors.centerIn: parent
            spacing: 12

            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                running: overlay.visible
            }
            ProgressBar {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: Toasts.loadingProgress >= 0
                value: Math.max(0, Toasts.loadingProgress)
            }
            Label {
                objectName: "loadingText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: Toasts.loadingMessage
                color: "white"
            }
        }
    }
}
