import QtQuick
import Vantelo

// "Do you want to stop playing and exit the application?": Exit runs the
// exit sequence, Background Playback only closes the dialog.
ConfirmDialog {
    objectName: "exitConfirmDialog"
    type: "warning"
    title: L10n.texts.exitTitle
    message: L10n.texts.exitQuestion
    confirmLabel: L10n.texts.exitConfirm
    cancelLabel: L10n.texts.exitBackgroundPlayback
    onConfirmed: AppServices.pageShell.exit.exitApp()
    onCancelled: AppServices.pageShell.panels.closeTopRoute()
}
