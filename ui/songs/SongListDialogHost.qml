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
        function onDownloadWanted() { host.dialogs.watch(host.panels.showAppDialog(downloadDialog, true, true)) }
        function onAddToPlaylistWanted() { host.dialogs.watch(host.panels.showAppDialog(addDialog, false, false)) }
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
        id: addDialog
        AddToPlaylistDialog { addition: host.dialogs.addition }
    }
    Component {
        id: downloadDialog
        DownloadSettingsDialog {
            settings: host.dialogs.download
            onCloseRequested: host.panels.closeTopRoute()
        }
    }
    Component {
        id: deleteDialog
        DeleteLocalFilesDialog { deletion: host.dialogs.deletion }
    }
}
