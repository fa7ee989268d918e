import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Vantelo

// "Scan QR Code": the receiver's code from a picture (picked, dropped or
// pasted) or its text typed or pasted; "Open" checks it and goes on to the
// data page.
AdaptivePageFrame {
    id: page
    objectName: "qrScanPage"
    property var route: ({})
    title: L10n.texts.transferScanQrCode

    QrScanViewModel {
        id: scanner
        services: AppServices.transferServices
    }

    FileDialog {
        id: picker
        title: L10n.texts.transferChooseImage
        nameFilters: ["*.png *.jpg *.jpeg *.bmp *.gif *.webp"]
        onAccepted: scanner.readImageFile(selectedFile)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingLarge
        spacing: Theme.spacing

        Label {
            objectName: "scanStatus"
            Layout.fillWidth: true
            text: scanner.statusText
            wrapMode: Text.WrapAnywhere
            color: Theme.colors.onSurface
            Accessible.name: text
        }

        Rectangle {
            objectName: "scanView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: Theme.cardRadius
            color: drop.containsDrag ? Theme.colors.primaryContainer : Theme.colors.surfaceContainer
            border.color: Theme.cardShadow

            DropArea {
                id: drop
                anchors.fill: parent
                onDropped: (event) => {
                    if (event.hasUrls)
                        scanner.readImageFile(event.urls[0])
                }
            }

            Icon {
                anchors.centerIn: parent
                visible: !scanner.hasError
                name: "qr_code"
                size: Math.min(parent.width, parent.height, 160) * 0.6
                color: Theme.mutedText
            }

            ColumnLayout {
                objectName: "scanError"
                anchors.centerIn: parent
                width: parent.width - 2 * Theme.spacingLarge
                visible: scanner.hasError
                spacing: Theme.spacing
                Icon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "error"
                    size: Theme.iconLarge
                    color: Theme.toastError
                }
                Label {
                    objectName: "scanErrorText"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: scanner.errorText
                    font.bold: true
                    color: Theme.colors.onSurface
                    Accessible.name: text
                }
                Label {
                    objectName: "scanErrorDetails"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: scanner.errorDetails
                    color: Theme.mutedText
                    Accessible.name: text
                }
            }
        }

        TextField {
            objectName: "scanTextField"
            Layout.fillWidth: true
            placeholderText: L10n.texts.transferEnterAddress
            Accessible.name: placeholderText
            onTextEdited: scanner.setTypedText(text)
            onAccepted: scanner.open()
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing
            Button {
                objectName: "chooseImageButton"
                text: L10n.texts.transferChooseImage
                icon.source: "image://icon/folder/" + String(Theme.colors.primary).slice(1)
                Accessible.name: text
                Accessible.onPressAction: picker.open()
                onClicked: picker.open()
            }
            Button {
                objectName: "pasteButton"
                text: L10n.texts.transferPaste
                icon.source: "image://icon/content_copy/" + String(Theme.colors.primary).slice(1)
                Accessible.name: text
                Accessible.onPressAction: scanner.paste()
                onClicked: scanner.paste()
            }
            Item { Layout.fillWidth: true }
            FilledButton {
                objectName: "openButton"
                text: L10n.texts.transferOpen
                enabled: scanner.openEnabled
                Accessible.name: text
                Accessible.onPressAction: scanner.open()
                onClicked: scanner.open()
            }
        }
    }
}
