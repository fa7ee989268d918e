import QtQuick
import QtQuick.Dialogs
import Vantelo

// Shows the playlist file flows' dialogs: their message dialog in the shell's
// panel and the platform's open and save dialogs; the answers go back to
// `dialogs`.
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

    FileDialog {
        id: openDialog
        objectName: "playlistOpenDialog"
        title: host.dialogs.title
        nameFilters: host.dialogs.nameFilters
        fileMode: FileDialog.OpenFile
        parentWindow: host.Window.window
        onAccepted: host.dialogs.fileChosen(selectedFile)
        onRejected: host.dialogs.dismiss()
    }

    FileDialog {
        id: saveDialog
        objectName: "playlistSaveDialog"
        title: host.dialogs.title
        nameFilters: host.dialogs.nameFilters
        defaultSuffix: host.dialogs.defaultSuffix
        fileMode: FileDialog.SaveFile
        parentWindow: host.Window.window
        onAccepted: host.dialogs.savePathChosen(selectedFile)
        onRejected: host.dialogs.dismiss()
    }

    Connections {
        target: host.dialogs
        function onInfoWanted() { host.dialogs.watchInfo(host.panels.showAppDialog(infoDialog, true, true)) }
        function onOpenFileWanted() {
            openDialog.currentFolder = host.dialogs.startFolderUrl()
            openDialog.open()
        }
        function onSaveFileWanted() {
            saveDialog.currentFolder = host.dialogs.startFolderUrl()
            saveDialog.selectedFile = host.dialogs.suggestedSaveUrl()
            saveDialog.open()
        }
    }
}
