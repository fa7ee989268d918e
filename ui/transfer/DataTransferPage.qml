import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// "Send Data" / "Receive Data": the sections and server records that travel,
// each with a tick, and the button that sends them or saves what arrived.
AdaptivePageFrame {
    id: page
    objectName: "dataTransferPage"
    property var route: ({})
    title: transfer.title

    DataTransferViewModel {
        id: transfer
        services: AppServices.transferServices
        route: page.route
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: rows.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: AppScrollBar { viewName: page.title }

            ColumnLayout {
                id: rows
                width: parent.width
                spacing: 0

                Repeater {
                    model: transfer.sections
                    delegate: TransferCheckRow {
                        objectName: "sectionRow"
                        Layout.fillWidth: true
                        text: model.title
                        detail: model.detail
                        iconName: model.icon
                        checked: model.checked
                        onToggledTo: (ticked) => transfer.setSectionChecked(index, ticked)
                    }
                }

                Label {
                    objectName: "libraryListHeading"
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.spacingLarge
                    leftPadding: Theme.spacingLarge
                    visible: text !== ""
                    text: transfer.libraryListHeading
                    font.bold: true
                    color: Theme.colors.primary
                    Accessible.name: text
                }

                Repeater {
                    model: transfer.servers
                    delegate: TransferCheckRow {
                        objectName: "serverRow"
                        Layout.fillWidth: true
                        text: model.title
                        iconName: model.icon
                        checked: model.checked
                        onToggledTo: (ticked) => transfer.setServerChecked(index, ticked)
                    }
                }
            }
        }

        FilledButton {
            objectName: "transferButton"
            Layout.fillWidth: true
            Layout.margins: Theme.spacingLarge
            text: transfer.buttonLabel
            enabled: transfer.buttonEnabled
            Accessible.name: text
            Accessible.onPressAction: transfer.press()
            onClicked: transfer.press()
        }
    }
}
