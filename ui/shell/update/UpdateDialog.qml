import QtQuick
import Vantelo

// The update dialog (showUpdateDialog): the latest version and build, its
// notes, and the way to the versions page — inside the URL viewer on a
// television, in the browser elsewhere (the dialog then stays open).
SingleActionDialog {
    id: dialog
    objectName: "updateDialog"
    readonly property UpdateInfoNotifier info: AppServices.pageShell.updateInfo
    dialogTitle: info.dialogTitle
    text: info.notesText
    confirmLabel: info.confirmLabel
    onConfirmed: {
        if (Tv.active)
            AppServices.pageShell.panels.closeTopRoute()
        AppServices.router.openLink(info.versionsPage)
    }
    onCloseRequested: AppServices.pageShell.panels.closeTopRoute()
}
