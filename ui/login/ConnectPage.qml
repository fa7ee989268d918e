import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The choice of the kind of music server, or the way to take a server over
// from another device. Keys no entry used go to the TV-mode switch: holding
// the confirm key switches the mode, a short press tells how.
FocusScope {
    id: page
    objectName: "connectPage"
    required property LoginFlowModel flow
    activeFocusOnTab: true

    Keys.onPressed: (event) => { event.accepted = page.flow.handleConnectPageKey(event.key, true, event.isAutoRepeat) }
    Keys.onReleased: (event) => { event.accepted = page.flow.handleConnectPageKey(event.key, false, event.isAutoRepeat) }

    // Scrolls only upright: the body is never wider than the page.
    Flickable {
        id: scroller
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: body.implicitHeight
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar { viewName: L10n.texts.loginConnectTo }

        // The kinds stand row on row, without gaps, so the whole choice
        // and "Add by QR Code" fit the default window.
        ColumnLayout {
            id: body
            width: Math.min(scroller.width, 420)
            x: (scroller.width - width) / 2
            spacing: 0

            // A key released on an element of the body stays there (Go Back excepted).
            Keys.onReleased: (event) => { event.accepted = event.key !== Qt.Key_Back }

            Label {
                Layout.bottomMargin: Theme.spacing
                text: L10n.texts.loginConnectTo
                font.pixelSize: Theme.fontTitle
                font.bold: true
            }

            Repeater {
                model: page.flow.serviceKinds
                delegate: ItemDelegate {
                    id: entry
                    required property int index
                    required property var modelData
                    objectName: "serviceEntry"
                    Layout.fillWidth: true
                    text: modelData.label
                    icon.source: modelData.logo
                    icon.width: 30
                    icon.height: 30
                    icon.color: "transparent"
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: page.flow.chooseService(index)
                    // Drawn here: the style's ripple of the entry under the
                    // pointer at start-up is drawn by the software renderer
                    // as a circle over the top left of the window.
                    background: Rectangle {
                        objectName: "serviceEntryBackground"
                        implicitHeight: 48
                        radius: Theme.cardRadius
                        color: entry.down ? Theme.colors.surfaceContainerHighest
                             : entry.hovered || entry.visualFocus ? Theme.colors.surfaceContainerHigh : "transparent"
                    }
                }
            }

            Label {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: Theme.spacing
                Layout.bottomMargin: Theme.spacing
                text: L10n.texts.loginOr
                color: Theme.mutedText
            }

            Button {
                id: qrButton
                objectName: "addByQrCodeButton"
                Layout.fillWidth: true
                text: L10n.texts.loginAddByQrCode
                icon.source: "image://icon/qr_code/" + String(Theme.colors.onSurface).slice(1)
                Accessible.name: text
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: page.flow.addByQrCode()
            }
        }
    }
}
