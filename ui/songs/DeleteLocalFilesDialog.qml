import QtQuick
import Vantelo

// Asks before a song's local files are deleted; offers the server deletion
// when the server allows it. Both buttons close the dialog.
ConfirmDialog {
    id: dialog
    objectName: "deleteLocalFilesDialog"

    required property DeleteLocalFilesModel deletion

    type: "warning"
    title: deletion?.title ?? ""
    message: deletion?.message ?? ""
    confirmLabel: deletion?.confirmLabel ?? ""
    cancelLabel: deletion?.cancelLabel ?? ""
    checkboxLabel: deletion?.checkboxLabel ?? ""
    onConfirmed: ticked => {
        AppServices.pageShell.panels.closeTopRoute()
        deletion.confirm(ticked)
    }
    onCancelled: AppServices.pageShell.panels.closeTopRoute()
}
