import QtQuick
import QtQuick.Controls
import Vantelo

// The modal loading indicator: while it is open it swallows every input to
// the window below and shows, in a black box in the middle, a spinner (or the
// progress ring, when there is a progress) and the message.
Item {
    id: overlay
    objectName: "loadingOverlay"
    anchors.fill: parent
    z: 900
    visible: Toasts.loadingVisible

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        objectName: "loadingToast"
        anchors.centerIn: parent
        width: content.implicitWidth + 32
        height: content.implicitHeight + 24
        radius: 12
        color: "black"
        Accessible.role: Accessible.Indicator
        Accessible.name: Toasts.loadingMessage

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 6

            BusyIndicator {
                objectName: "loadingSpinner"
                visible: Toasts.loadingProgress < 0
                running: overlay.visible && visible
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
            }
            Canvas {
                id: ring
                objectName: "loadingRing"
                visible: Toasts.loadingProgress >= 0
                width: 14
                height: 14
                anchors.verticalCenter: parent.verticalCenter
                property real value: Math.max(0, Toasts.loadingProgress)
                onValueChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    ctx.strokeStyle = "white"
                    ctx.lineWidth = 4
                    ctx.beginPath()
                    ctx.arc(7, 7, 4, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * value)
                    ctx.stroke()
                }
            }
            Label {
                objectName: "loadingText"
                text: Toasts.loadingMessage
                color: Qt.rgba(1, 1, 1, 0.7)
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
