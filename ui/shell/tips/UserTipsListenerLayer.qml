import QtQuick
import Vantelo

// Shows the one-time hints the shell's tip holders ask for, as dialogs.
Item {
    id: layer
    objectName: "userTipsListenerLayer"

    Connections {
        target: pageShell.genreHint
        function onHintRequested() { pageShell.panels.showAppDialog(genreHint, true, true) }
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
                pageShell.genreHint.acknowledge()
                pageShell.panels.closeTopRoute()
                pageShell.genreHint.openLibrarySettings()
            }
            onCancelled: {
                pageShell.genreHint.acknowledge()
                pageShell.panels.closeTopRoute()
            }
        }
    }
}
