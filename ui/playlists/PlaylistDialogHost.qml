import QtQuick
import Vantelo

// Shows the playlist file flows' dialogs: their message dialog in the shell's
// panel and the platform's open and save dialogs (made on the first ask); the
// answers go back to `dialogs`.
Item {
    id: host
    objectName: "playlistDialogHost"
    required property QmlPlaylistDialogs dialogs
    required property PanelController panels

    Component {
        id: infoDialog
        ConfirmDialog {
            objectName: "playlistInfoDialog"
            type: "info"
            title: host.dialogs.title
            message: host.dialogs.message
            confirmLabel: host.dialogs.confirmText
            cancelLabel: host.dialogs.cancelText
            onConfirmed: host.panels.closeTopRoute(true)
            onCancelled: host.panels.closeTopRoute(false)
        }
    }

    Loader {
        id: fileDialogs
        active: false
        sourceComponent: PlaylistFileDialogs {
            dialogs: host.dialogs
            parentWindow: host.Window.window
        }
    }

    Connections {
        target: host.dialogs
        function onInfoWanted() { host.dialogs.watchInfo(host.panels.showAppDialog(infoDialog, true, true)) }
        function onOpenFileWanted() {
            fileDialogs.active = true
            fileDialogs.item.openFile()
        }
        function onSaveFileWanted() {
            fileDialogs.active = true
            fileDialogs.item.saveFile()
        }
    }
}
