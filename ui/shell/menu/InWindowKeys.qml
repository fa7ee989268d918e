import QtQuick
import Vantelo

// The keys of the main window that are not menu shortcuts (Space: play/pause,
// Alt+Left: back, Alt+Space: now playing, Ctrl+M: mini window, the search key:
// search). A held key acts once; Space is left to a focused button or text field.
Item {
    id: keys
    required property AppMenuModel commands

    Repeater {
        model: keys.commands?.shellKeys ?? []
        delegate: Item {
            required property var modelData
            Shortcut {
                sequences: modelData.sequences
                enabled: !(modelData.yieldsToFocus && keys.commands.focusUsesPlainKeys(keys.Window.activeFocusItem))
                autoRepeat: false
                onActivated: keys.commands.press(modelData.action)
            }
        }
    }
}
