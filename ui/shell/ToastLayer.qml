import QtQuick
import QtQuick.Controls
import Vantelo

// The open toasts: success, warning and error pills at the top centre,
// information pills at the bottom centre. Each closes by itself; the list
// and the texts come from the Toasts facade.
Item {
    id: layer
    objectName: "toastLayer"
    anchors.fill: parent
    z: 1000

    component ToastColumn: Column {
        id: column
        property bool info
        // An inline component does not see the file's ids: the width comes in.
        property real maxWidth
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8
        Repeater {
            model: Toasts.toasts
            delegate: Loader {
                id: toastLoader
                required property string kind
                required property string message
                anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                active: (kind === "info") === column.info
                visible: active
                sourceComponent: column.info ? infoToast : appToast
                Component {
                    id: appToast
                    AppToast { kind: toastLoader.kind; message: toastLoader.message; maxWidth: column.maxWidth }
                }
                Component {
                    id: infoToast
                    InfoToast { message: toastLoader.message; maxWidth: column.maxWidth }
                }
            }
        }
    }

    ToastColumn {
        info: false
        maxWidth: layer.width - 64
        anchors.top: parent.top
        anchors.topMargin: 100
    }
    ToastColumn {
        info: true
        maxWidth: layer.width - 64
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 100
    }
}
