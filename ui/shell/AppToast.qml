import QtQuick
import QtQuick.Controls
import Vantelo

// A coloured pill for success, warning and error messages: the type's icon in
// a pale tint of the type's colour, then the message in white.
Rectangle {
    id: toast
    objectName: "appToast"
    required property string kind
    required property string message
    readonly property color typeColor: kind === "success" ? Theme.toastSuccess
                                     : kind === "warning" ? Theme.toastWarning
                                     : kind === "error" ? Theme.toastError : Theme.toastInfo
    readonly property string iconName: kind === "success" ? "check_circle"
                                     : kind === "warning" ? "warning"
                                     : kind === "error" ? "error" : "info"
    property real maxWidth: 600

    width: Math.min(row.implicitWidth + 40, maxWidth)
    height: row.implicitHeight + 14
    radius: height / 2
    color: typeColor
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 15
        Icon {
            objectName: "toastIcon"
            name: toast.iconName
            color: Qt.hsla(toast.typeColor.hslHue, toast.typeColor.hslSaturation, 0.9, 1)
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            objectName: "toastText"
            width: Math.min(implicitWidth, toast.maxWidth - 40 - Theme.iconSize - 15)
            text: toast.message
            color: "white"
            wrapMode: Text.Wrap
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
