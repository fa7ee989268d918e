import QtQuick
import Vantelo

// The sleep-timer action of the song screens (the action sheet's timer
// cell, the now-playing header): `open()` asks whether to cancel a running
// timer, otherwise shows the duration dialog with the choice announced.
QtObject {
    property Component sleepDialog: Component { SleepTimerDialog {} }
    property Component confirmDialog: Component { CancelSleepTimerDialog {} }
    function open() { return AppServices.pageShell.sleepTimer.confirmCancelSleepTimer(sleepDialog, confirmDialog) }
}
