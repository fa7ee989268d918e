import QtQuick
import QtQuick.Controls
import Vantelo

// A settings row holding a one-line text input. The row itself takes the
// keyboard focus like any row; Return, Enter or Select let go on it (a key
// that went down elsewhere and moved the focus here does not), or a press,
// puts the cursor into the input. A secret input echoes dots, reads back
// masked to screen readers and has a button that shows the text while wanted.
// `edited` reports each change the user makes; the page stores it.
SettingsTile {
    id: tile
    objectName: "settingsInputTile"
    property alias inputText: field.text
    property alias placeholder: field.placeholderText
    property alias input: field
    property bool secret: false
    property bool revealed: false
    property string revealText
    property string hideText
    // The page's inputs: the hot keys stay off while any of them has the focus.
    property var focusGroup: []
    property real inputWidth: Math.min(Math.max(tile.width * 0.5, 160), 360)
    signal edited(string text)

    confirmsOnRelease: true
    onClicked: field.forceActiveFocus()
    onActiveFocusChanged: if (!activeFocus) confirmPressed = false
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Select && !field.activeFocus) {
            confirmPressed = true
            event.accepted = true
        }
    }
    Keys.onReleased: (event) => {
        const confirm = event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select
        if (!confirm || !confirmPressed || event.isAutoRepeat)
            return
        confirmPressed = false
        if (!field.activeFocus)
            field.forceActiveFocus()
        event.accepted = true
    }

    trailing: Row {
        spacing: Theme.spacingSmall
        TextField {
            id: field
            objectName: tile.objectName + "Input"
            width: tile.inputWidth - (revealButton.visible ? revealButton.width + parent.spacing : 0)
            echoMode: tile.secret && !tile.revealed ? TextInput.Password : TextInput.Normal
            inputMethodHints: tile.secret ? Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                                          : Qt.ImhNone
            selectByMouse: true
            // The row shows that it holds the keyboard focus through its input's colours too.
            color: tile.visualFocus ? Theme.colors.primary : tile.settingsTheme.tileText
            placeholderTextColor: tile.visualFocus ? Theme.colors.primary : tile.settingsTheme.tileDescription
            Accessible.name: tile.title
            onTextEdited: tile.edited(text)
            onActiveFocusChanged: TextFieldFocus.report(AppServices.hotkeys,
                                                        tile.focusGroup.length > 0 ? tile.focusGroup : [field])
            Keys.onEscapePressed: tile.forceActiveFocus()
        }
        ToolButton {
            id: revealButton
            objectName: tile.objectName + "Reveal"
            visible: tile.secret
            text: tile.revealed ? tile.hideText : tile.revealText
            focusPolicy: Qt.TabFocus
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: tile.revealed = !tile.revealed
        }
    }
}
