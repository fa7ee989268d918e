import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// Which service is being connected and how the login stands: the chosen
// kind's logo (a placeholder box before one is chosen), the state icon, the
// application's icon, and "Cancel" while a further library is added.
RowLayout {
    id: card
    objectName: "loginHeaderCard"
    required property LoginFlowModel flow
    required property LoginOverlayModel overlay
    // Smaller logos in a short window, which leaves the pages below it room.
    property bool compact: false
    readonly property int logoSize: compact ? 56 : 80
    spacing: Theme.spacingLarge

    ColumnLayout {
        spacing: Theme.spacingSmall
        Item {
            Layout.preferredWidth: card.logoSize
            Layout.preferredHeight: card.logoSize
            Layout.alignment: Qt.AlignHCenter
            Rectangle {
                objectName: "headerLogoPlaceholder"
                anchors.centerIn: parent
                width: card.logoSize - 4
                height: card.logoSize - 4
                radius: 10
                visible: card.flow.headerLogo === ""
                color: "transparent"
                border.color: Theme.colors.outline
                border.width: 2
            }
            Image {
                objectName: "headerLogo"
                anchors.fill: parent
                visible: card.flow.headerLogo !== ""
                source: card.flow.headerLogo
                sourceSize: Qt.size(160, 160)
                fillMode: Image.PreserveAspectFit
                Accessible.ignored: true
            }
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: L10n.texts.loginMusicService
            color: Theme.mutedText
            font.pixelSize: Theme.fontSmall
        }
    }

    Icon {
        objectName: "headerStateIcon"
        Layout.alignment: Qt.AlignVCenter
        size: card.compact ? Theme.iconLarge * 3 / 4 : Theme.iconLarge
        name: card.flow.headerState === "success" ? "check_circle"
            : card.flow.headerState === "fail" ? "error" : "link"
        color: card.flow.headerState === "success" ? Theme.toastSuccess
             : card.flow.headerState === "fail" ? Theme.toastError : Theme.mutedText
    }

    ColumnLayout {
        spacing: Theme.spacingSmall
        Image {
            Layout.preferredWidth: card.logoSize
            Layout.preferredHeight: card.logoSize
            Layout.alignment: Qt.AlignHCenter
            source: "qrc:/Vantelo/resources/app/app_icon.svg"
            sourceSize: Qt.size(160, 160)
            fillMode: Image.PreserveAspectFit
            Accessible.ignored: true
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: L10n.texts.loginProductName
            color: Theme.mutedText
            font.pixelSize: Theme.fontSmall
        }
    }

    Button {
        objectName: "loginCancelButton"
        Layout.alignment: Qt.AlignVCenter
        visible: card.overlay.addingLibrary
        text: L10n.texts.cancel
        flat: true
        Accessible.name: text
        Accessible.onPressAction: clicked()
        onClicked: card.flow.cancel()
    }
}
