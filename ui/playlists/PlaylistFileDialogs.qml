import QtQuick
import QtQuick.Dialogs
import Vantelo

// The platform's open and save dialogs of the playlist file flows; made on
// the first ask, so the dialog module loads only when a file is wanted.
Item {
    id: files
    required property QmlPlaylistDialogs dialogs
    required property Window parentWindow

    function openFile() {
        openDialog.currentFolder = files.dialogs.startFolderUrl()
        openDialog.open()
    }
    function saveFile() {
        saveDialog.currentFolder = files.dialogs.startFolderUrl()
        saveDialog.selectedFile = files.dialogs.suggestedSaveUrl()
        saveDialog.open()
    }

    FileDialog {
        id: openDialog
        objectName: "playlistOpenDialog"
        title: files.dialogs.title
        nameFilters: files.dialogs.nameFilters
        fileMode: FileDialog.OpenFile
        parentWindow: files.parentWindow
        onAccepted: files.dialogs.fileChosen(selectedFile)
        onRejected: files.dialogs.dismiss()
    }

    FileDialog {
        id: saveDialog
        objectName: "playlistSaveDialog"
        title: files.dialogs.title
        nameFilters: files.dialogs.nameFilters
        defaultSuffix: files.dialogs.defaultSuffix
        fileMode: FileDialog.SaveFile
        parentWindow: files.parentWindow
        onAccepted: files.dialogs.savePathChosen(selectedFile)
        onRejected: files.dialogs.dismiss()
    }
}
