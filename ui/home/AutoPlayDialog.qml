import QtQuick
import QtQuick.Controls
import Vantelo

// Counts down from 3 before playback resumes by itself; the dialog closes
// with true when the count runs out, with false on Cancel.
Item {
    id: dialog
    objectName: "autoPlayDialog"
    // The panel layer of the shell; tests hand in their own.
    property var panels: AppServices.pageShell ? AppServices.pageShell.panels : null
    signal closed(bool played)

    implicitWidth: Math.min(400, (Window.window ? Window.window.width : 496) - 96)
    implicitHeight: card.implicitHeight
    Accessible.role: Accessible.Dialog
    Accessible.name: L10n.texts.autoPlayTitle

    AutoPlayCountdown {
        id: countdown
        onFinished: played => {
            dialog.closed(played)
            if (dialog.panels)
                dialog.panels.closeTopRoute(played)
        }
    }

    Rectangle {
        id: card
        width: parent.width
        implicitHeight: content.implicitHeight + 32
        radius: 20
        color: Theme.colors.surface

        Column {
            id: content
            x: 16
            y: 16
            width: parent.width - 32
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: L10n.texts.autoPlayTitle
                font.pixelSize: 18
                font.weight: Font.Bold
                color: Theme.colors.onSurface
            }
            Item { width: 1; height: 16 }
            Label {
                objectName: "autoPlayCount"
                anchors.horizontalCenter: parent.horizontalCenter
                text: countdown.countdown
                font.pixelSize: 50
                color: Theme.colors.onSurface
                Accessible.name: text
            }
            Item { width: 1; height: 16 }
            Button {
                objectName: "autoPlayCancel"
                width: parent.width
                flat: true
                topPadding: 8
                bottomPadding: 8
                font.pixelSize: 20
                text: L10n.texts.autoPlayCancel
                focus: true
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: countdown.cancel()
            }
        }
    }
}
