import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// One field of the login form: its label, the text input and the message
// its validator gave at the last "Login".
ColumnLayout {
    id: field
    property alias label: title.text
    property alias text: input.text
    property alias input: input
    property alias placeholder: input.placeholderText
    property bool secret: false
    property string error: ""
    signal accepted()
    spacing: Theme.spacingSmall

    Label { id: title; font.pixelSize: Theme.fontSmall }
    TextField {
        id: input
        objectName: field.objectName + "Input"
        Layout.fillWidth: true
        echoMode: field.secret ? TextInput.Password : TextInput.Normal
        inputMethodHints: field.secret ? Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : Qt.ImhNone
        Accessible.name: field.label
        onAccepted: field.accepted()
    }
    Label {
        objectName: field.objectName + "Error"
        visible: field.error !== ""
        text: field.error
        color: Theme.toastError
        font.pixelSize: Theme.fontSmall
        Accessible.name: text
    }
}
