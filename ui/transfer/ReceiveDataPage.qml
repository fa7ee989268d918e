import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// "Add by QR Code": this device's address as a QR code and as text, its
// name, and the panel that asks before a sender may deliver. The listener
// runs while the page is open.
AdaptivePageFrame {
    id: page
    objectName: "receiveDataPage"
    property var route: ({})
    title: L10n.texts.transferAddByQrCode

    ReceiveDataViewModel {
        id: receiver
        services: AppServices.transferServices
    }

    GridLayout {
        id: body
        anchors.fill: parent
        anchors.margins: Theme.spacingLarge
        readonly property bool portrait: height > width
        readonly property real side: receiver.qrSide(width, height)
        columns: portrait ? 1 : 2
        rowSpacing: Theme.spacingLarge
        columnSpacing: Theme.spacingLarge

        ColumnLayout {
            objectName: "qrPanel"
            Layout.fillWidth: true
            Layout.fillHeight: !body.portrait
            Layout.preferredWidth: 1
            spacing: Theme.spacing

            Item { Layout.fillHeight: !body.portrait }

            Rectangle {
                objectName: "qrCard"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: body.side
                Layout.preferredHeight: body.side
                radius: 8
                color: Theme.qrBackground
                border.color: Theme.cardShadow
                clip: true

                Image {
                    objectName: "qrImage"
                    anchors.fill: parent
                    anchors.margins: Theme.spacing
                    source: receiver.qrSource
                    sourceSize: Qt.size(width, height)
                    smooth: false
                    Accessible.role: Accessible.Graphic
                    Accessible.name: receiver.pairingText
                }

                Rectangle {
                    id: consent
                    objectName: "consentPanel"
                    anchors.fill: parent
                    radius: 8
                    color: Theme.colors.surfaceContainerHigh
                    opacity: receiver.consentVisible ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity { NumberAnimation { duration: 200 } }

                    ColumnLayout {
                        anchors.fill: parent
                        anchors.margins: Theme.spacing
                        spacing: Theme.spacing
                        Item { Layout.fillHeight: true }
                        Label {
                            objectName: "consentText"
                            Layout.fillWidth: true
                            text: receiver.consentText
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignHCenter
                            color: Theme.colors.onSurface
                            Accessible.name: text
                        }
                        RowLayout {
                            Layout.alignment: Qt.AlignHCenter
                            spacing: Theme.spacing
                            FilledButton {
                                objectName: "acceptButton"
                                text: L10n.texts.transferAccept
                                enabled: receiver.consentVisible
                                Accessible.name: text
                                Accessible.onPressAction: receiver.accept()
                                onClicked: receiver.accept()
                            }
                            Button {
                                objectName: "rejectButton"
                                text: L10n.texts.transferReject
                                enabled: receiver.consentVisible
                                Accessible.name: text
                                Accessible.onPressAction: receiver.reject()
                                onClicked: receiver.reject()
                            }
                        }
                        Item { Layout.fillHeight: true }
                    }
                }
            }

            Button {
                id: addressButton
                objectName: "addressButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: Math.max(body.side, body.width / body.columns - Theme.spacingLarge)
                flat: true
                Accessible.name: receiver.pairingText
                Accessible.onPressAction: clicked()
                onClicked: {
                    if (receiver.addressMenu.length > 0)
                        addressMenu.popup(addressButton, 0, addressButton.height)
                }
                contentItem: Label {
                    text: receiver.pairingText
                    wrapMode: Text.WrapAnywhere
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.colors.primary
                }

                ThemedMenu {
                    id: addressMenu
                    objectName: "addressMenu"
                    title: receiver.pairingText
                    Instantiator {
                        model: receiver.addressMenu
                        delegate: MenuItem {
                            objectName: "addressMenuItem"
                            text: modelData
                            Accessible.name: text
                            Accessible.onPressAction: triggered()
                            onTriggered: receiver.chooseAddress(modelData)
                        }
                        onObjectAdded: (index, object) => addressMenu.insertItem(index, object)
                        onObjectRemoved: (index, object) => addressMenu.removeItem(object)
                    }
                }
            }

            Item { Layout.fillHeight: !body.portrait }
        }

        ColumnLayout {
            objectName: "infoPanel"
            Layout.fillWidth: true
            Layout.fillHeight: !body.portrait
            Layout.preferredWidth: 1
            spacing: Theme.spacing
            readonly property int alignment: body.portrait ? Text.AlignLeft : Text.AlignHCenter

            Item { Layout.fillHeight: !body.portrait }
            Label {
                Layout.fillWidth: true
                text: L10n.texts.transferDeviceName
                horizontalAlignment: parent.alignment
                color: Theme.mutedText
                Accessible.name: text
            }
            Label {
                objectName: "deviceName"
                Layout.fillWidth: true
                text: receiver.deviceName
                horizontalAlignment: parent.alignment
                font.pixelSize: Theme.fontTitle
                font.bold: true
                color: Theme.colors.onSurface
                Accessible.name: L10n.texts.transferDeviceName
                Accessible.description: text
            }
            Label {
                objectName: "receiveHint"
                Layout.fillWidth: true
                text: L10n.texts.transferReceiveHint
                horizontalAlignment: parent.alignment
                wrapMode: Text.Wrap
                color: Theme.colors.onSurface
                Accessible.name: text
            }
            Item { Layout.fillHeight: !body.portrait }
        }

        // Portrait: both panels at the top.
        Item {
            visible: body.portrait
            Layout.fillHeight: true
        }
    }
}
