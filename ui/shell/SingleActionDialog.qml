import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// A centred title over a text and one wide action button (the update notes).
DialogFrame {
    id: dialog
    objectName: "singleActionDialog"
    property string dialogTitle
    property string text
    property string confirmLabel
    property color hoverBackground: Theme.colors.primaryContainer
    property color hoverForeground: Theme.colors.onPrimaryContainer
    signal confirmed()
    signal closeRequested(bool value)

    centered: true
    requestedHeight: DialogMetrics.singleActionHeight(landscape, windowHeight)
    accessibleName: dialogTitle

    title: Label {
        text: dialog.dialogTitle
        font.pixelSize: Theme.fontLarge
        font.bold: true
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: Theme.colors.onSurface
        Accessible.name: text
    }

    body: ColumnLayout {
        spacing: 0
        Keys.onPressed: (event) => {
            if (Tv.active && event.key === Qt.Key_Back) {
                dialog.closeRequested(false)
                event.accepted = true
            }
        }
        AppScrollView {
            viewName: dialog.dialogTitle
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16
            clip: true
            Label {
                objectName: "singleActionText"
                width: parent.width
                text: dialog.text
                wrapMode: Text.Wrap
                lineHeight: 1.8
                font.pixelSize: Theme.fontLarge
                color: Theme.colors.onSurface
                Accessible.name: text
            }
        }
        Button {
            id: action
            objectName: "singleActionButton"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            text: dialog.confirmLabel
            font.pixelSize: Theme.fontTitle
            hoverEnabled: true
            focus: true
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: dialog.confirmed()
            background: Rectangle {
                radius: 20
                color: action.hovered ? dialog.hoverBackground : "white"
            }
            contentItem: Label {
                text: action.text
                font: action.font
                horizontalAlignment: Text.AlignHCenter
                topPadding: 8
                bottomPadding: 8
                color: action.hovered ? dialog.hoverForeground : "black"
            }
        }
    }
}
