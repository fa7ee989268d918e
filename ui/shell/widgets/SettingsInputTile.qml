import QtQuick
import QtQuick.Controls
import Vantelo

// A settings row ending in a text input. The arrow keys and Tab stop on the
// row; Return, Enter or Select let go on the row moves the focus into the
// input (a key that went down elsewhere and moved the focus here does not),
// as does a click. While the input holds the focus the application's hot
// keys are off, so typing never plays, skips or quits.
SettingsTile {
    id: tile
    objectName: "settingsInputTile"
    property alias inputText: field.text
    property alias placeholderText: field.placeholderText
    property alias echoMode: field.echoMode
    property alias field: field
    // The user changed the text (not a change of `text` from outside).
    signal textEdited(string text)

    confirmsOnRelease: true
    onClicked: field.forceActiveFocus()
    onActiveFocusChanged: if (!activeFocus) confirmPressed = false
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Select && !field.activeFocus) {
            confirmPressed = true
            event.accepted = true
        }
    }
    Keys.onReleased: event => {
        const confirm = event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select
        if (!confirm || !confirmPressed)
            return
        confirmPressed = false
        if (!field.activeFocus)
            field.forceActiveFocus()
        event.accepted = true
    }

    trailing: TextField {
        id: field
        objectName: "settingsInputField"
        width: Math.max(160, tile.width * 0.4)
        selectByMouse: true
        Accessible.name: tile.title
        onTextEdited: tile.textEdited(text)
        onActiveFocusChanged: TextFieldFocus.report(AppServices.hotkeys, [field])
    }
}
