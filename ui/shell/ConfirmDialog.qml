import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The shared confirmation: a type icon, a title, a selectable message, the
// confirm button over the cancel button and, when asked, a checkbox whose
// state goes to the confirm action. The caller's actions close it.
Pane {
    id: dialog
    objectName: "confirmDialog"
    // "success", "error", "warning" or "info".
    property string type: "info"
    property string title
    property string message
    property string confirmLabel
    property string cancelLabel
    property bool cancelEnabled: true
    property string checkboxLabel
    property bool ticked: false
    signal confirmed(bool ticked)
    signal cancelled(bool value)

    readonly property var typeIcons: ({ success: "check_circle", error: "error", warning: "warning", info: "info" })
    readonly property var typeColors: ({ success: Theme.toastSuccess, error: Theme.toastError,
                                         warning: Theme.toastWarning, info: Theme.colors.primary })

    width: 320
    padding: 24
    background: Rectangle { radius: Theme.dialogRadius; color: Theme.colors.surfaceContainerHigh }
    Accessible.role: Accessible.AlertMessage
    Accessible.name: title
    // Return and Enter press the cancel button when it has the focus, else
    // the confirm button (which has it first).
    Keys.onReturnPressed: pressFocused()
    Keys.onEnterPressed: pressFocused()
    function pressFocused() {
        if (cancelButton.activeFocus)
            cancelButton.clicked()
        else
            confirmButton.clicked()
    }

    ColumnLayout {
        width: parent.width
        spacing: 12
        Icon {
            objectName: "confirmIcon"
            Layout.alignment: Qt.AlignHCenter
            name: dialog.typeIcons[dialog.type] ?? "info"
            color: dialog.typeColors[dialog.type] ?? Theme.colors.primary
            size: 48
        }
        Label {
            objectName: "confirmTitle"
            Layout.fillWidth: true
            text: dialog.title
            font.bold: true
            font.pixelSize: Theme.fontLarge
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.colors.onSurface
            Accessible.name: text
        }
        TextEdit {
            objectName: "confirmMessage"
            Layout.fillWidth: true
            text: dialog.message
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            horizontalAlignment: TextEdit.AlignHCenter
            color: Theme.colors.onSurfaceVariant
            font.pixelSize: Theme.fontBody
            Accessible.name: text
        }
        FilledButton {
            id: confirmButton
            objectName: "confirmButton"
            Layout.fillWidth: true
            text: dialog.confirmLabel
            focus: true
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: dialog.confirmed(dialog.ticked)
        }
        Button {
            id: cancelButton
            objectName: "cancelButton"
            Layout.fillWidth: true
            text: dialog.cancelLabel
            enabled: dialog.cancelEnabled
            flat: true
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: dialog.cancelled(true)
        }
        CheckBox {
            objectName: "confirmCheckbox"
            visible: dialog.checkboxLabel !== ""
            Layout.alignment: Qt.AlignHCenter
            text: dialog.checkboxLabel
            checked: dialog.ticked
            Accessible.name: text
            onToggled: dialog.ticked = checked
        }
    }
}
