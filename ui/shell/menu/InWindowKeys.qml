import QtQuick
import Vantelo

// The keys of the main window that are not menu items (Alt+Left: back,
// Alt+Space: now playing, the search key: search). A held key acts once.
Item {
    id: keys
    required property AppMenuModel commands

    Repeater {
        model: keys.commands?.shellKeys ?? []
        delegate: Item {
            required property var modelData
            Shortcut {
                sequences: modelData.sequences
                autoRepeat: false
                onActivated: keys.commands.press(modelData.action)
            }
        }
    }
}
