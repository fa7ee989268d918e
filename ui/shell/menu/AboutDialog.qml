import QtQuick
import Vantelo

// The application's name and version, closed with its one button.
SingleActionDialog {
    objectName: "aboutDialog"
    required property AppMenuModel commands
    dialogTitle: L10n.texts.menuApp
    text: commands.aboutText
    confirmLabel: L10n.texts.close
    onConfirmed: AppServices.pageShell.panels.closeTopRoute()
    onCloseRequested: AppServices.pageShell.panels.closeTopRoute()
}
