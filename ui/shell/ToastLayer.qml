import QtQuick
import QtQuick.Controls
import Vantelo

// The open toasts, stacked at the bottom centre of the window. Each closes by
// itself; the list and the texts come from the Toasts facade.
Item {
    id: layer
    objectName: "toastLayer"
    anchors.fill: parent
    z: 1000

    readonly property var kindColors: ({
        "success": "#2e7d32",
        "warning": "#ed6c02",
        "error": "#d32f2f",
        "info": "#424242"
    })

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 48
        spacing: 8

        Repeater {
            model: Toasts.toasts
            delegate: Rectangle {
                objectName: "toast"
                required property string kind
                required property string message
                anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                width: Math.min(label.implicitWidth + 32, layer.width - 64)
                height: label.implicitHeight + 20
                radius: 8
                color: layer.kindColors[kind] ?? layer.kindColors.info
                opacity: 0.95

                Label {
                    id: label
                    objectName: "toastText"
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, layer.width - 96)
                    text: message
                    color: "white"
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }
}
