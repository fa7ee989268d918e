import QtQuick
import QtQuick.Controls
import Vantelo

// A neutral dark pill for information messages.
Rectangle {
    id: toast
    objectName: "infoToast"
    required property string message
    property real maxWidth: 600

    width: Math.min(label.implicitWidth + 40, maxWidth)
    height: label.implicitHeight + 14
    radius: height / 2
    color: "#99000000"
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    Label {
        id: label
        objectName: "toastText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, toast.maxWidth - 40)
        text: toast.message
        color: "white"
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
}
