import QtQuick
import Vantelo

// Asked before a running sleep timer is cancelled: "Yes" cancels it, "No"
// keeps it.
ConfirmDialog {
    objectName: "cancelSleepTimerDialog"
    type: "warning"
    title: L10n.texts.sleepTimerCancelTitle
    message: L10n.texts.sleepTimerCancelQuestion
    confirmLabel: L10n.texts.sleepTimerCancelYes
    cancelLabel: L10n.texts.sleepTimerCancelNo
    onConfirmed: AppServices.pageShell.sleepTimer.cancelSleepTimerAndToast()
    onCancelled: AppServices.pageShell.sleepTimer.keepSleepTimer()
}
