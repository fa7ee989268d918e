import QtQuick
import Vantelo

// Shows the song lists' dialogs in the shell's panel, centred, and hands the
// panel's result back to `dialogs`.
Item {
    id: host
    objectName: "songListDialogHost"
    required property QmlSongListDialogs dialogs
    required property PanelController panels

    Connections {
        target: host.dialogs
        function onConfirmWanted() { host.dialogs.watch(host.panels.showAppDialog(confirmDialog, true, true)) }
        function onDeleteFilesWanted() { host.dialogs.watch(host.panels.showAppDialog(deleteDialog, true, true)) }
        // The playlist picker is not part of the window yet: the ask ends at once.
        function onAddToPlaylistWanted() { host.dialogs.dismiss() }
    }

    Component {
        id: confirmDialog
        ConfirmDialog {
            objectName: "songListConfirmDialog"
            type: "warning"
            title: host.dialogs.title
            message: host.dialogs.message
            confirmLabel: host.dialogs.confirmLabel
            cancelLabel: host.dialogs.cancelLabel
            onConfirmed: host.panels.closeTopRoute(true)
            onCancelled: host.panels.closeTopRoute()
        }
    }
    Component {
        id: deleteDialog
        DeleteLocalFilesDialog { deletion: host.dialogs.deletion }
    }
}
