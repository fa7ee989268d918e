import QtQuick
import QtQuick.Controls
import Vantelo

// A web address as a QR code to open on a phone, with the address below as
// a chip that copies it.
AdaptivePageFrame {
    id: page
    objectName: "urlViewerPage"
    property var route: ({})
    property alias url: viewer.url
    title: viewer.title

    UrlViewerModel {
        id: viewer
        url: page.route.queryParameters?.url ?? ""
    }

    Item {
        id: body
        anchors.fill: parent
        readonly property real side: viewer.qrCardSide(width, height)

        Column {
            anchors.centerIn: parent
            spacing: Theme.spacingLarge

            Rectangle {
                objectName: "qrCard"
                width: body.side
                height: body.side
                radius: Theme.cardRadius
                color: Theme.qrBackground
                border.color: Theme.cardShadow
                anchors.horizontalCenter: parent.horizontalCenter
                Image {
                    objectName: "qrImage"
                    anchors.fill: parent
                    anchors.margins: Theme.spacingLarge
                    source: viewer.qrSource
                    sourceSize: Qt.size(width, height)
                    smooth: false
                    Accessible.role: Accessible.Graphic
                    Accessible.name: viewer.url
                }
            }

            AbstractButton {
                id: chip
                objectName: "urlChip"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(chipRow.implicitWidth + 16, body.width - 2 * Theme.spacingLarge)
                height: chipRow.implicitHeight + 4
                hoverEnabled: true
                Accessible.name: viewer.url
                Accessible.onPressAction: viewer.copyUrl()
                onClicked: viewer.copyUrl()
                ToolTip.visible: hovered
                ToolTip.text: viewer.url

                background: Rectangle {
                    radius: Theme.chipRadius
                    color: Qt.rgba(Theme.colors.primaryContainer.r, Theme.colors.primaryContainer.g, Theme.colors.primaryContainer.b, chip.hovered ? 0.5 : 0.3)
                    border.color: Theme.cardShadow
                }
                contentItem: Row {
                    id: chipRow
                    leftPadding: 8
                    rightPadding: 8
                    spacing: 4
                    Label {
                        objectName: "urlText"
                        width: Math.min(implicitWidth, body.width - 80)
                        elide: Text.ElideMiddle
                        text: viewer.url
                        color: Theme.colors.onSurface
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Icon {
                        name: "content_copy"
                        size: 14
                        color: Theme.colors.onSurface
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }
}
