import QtQuick
import Vantelo

// Shows the one-time hints the shell's tip holders ask for, as dialogs.
Item {
    id: layer
    objectName: "userTipsListenerLayer"

    Connections {
        target: AppServices.pageShell.genreHint
        function onHintRequested() { AppServices.pageShell.panels.showAppDialog(genreHint, true, true) }
    }

    Component {
        id: genreHint
        ConfirmDialog {
            objectName: "genrePartitionHint"
            type: "info"
            title: L10n.texts.genreTipTitle
            message: L10n.texts.genreTipMessage
            confirmLabel: L10n.texts.genreTipSettings
            cancelLabel: L10n.texts.genreTipGotIt
            onConfirmed: {
                AppServices.pageShell.genreHint.acknowledge()
                AppServices.pageShell.panels.closeTopRoute()
                AppServices.pageShell.genreHint.openLibrarySettings()
            }
            onCancelled: {
                AppServices.pageShell.genreHint.acknowledge()
                AppServices.pageShell.panels.closeTopRoute()
            }
        }
    }
}
