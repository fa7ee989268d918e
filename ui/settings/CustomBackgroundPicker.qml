import QtQuick
import QtQuick.Dialogs
import Vantelo

// The platform's open dialog for one picture; made on the first import, so
// the dialog module loads only when a file is wanted.
FileDialog {
    id: picker
    objectName: "customBackgroundPicker"
    signal picked(url file)
    title: L10n.texts.customBackgroundImport
    fileMode: FileDialog.OpenFile
    nameFilters: ["*.jpg *.jpeg *.png *.webp *.bmp *.gif"]
    onAccepted: picked(selectedFile)
}
