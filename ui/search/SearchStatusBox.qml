import QtQuick
import QtQuick.Controls
import Vantelo

// What a search shows without a result, in a box 200 pixels high: a loading
// indicator while it runs, "No Data" when it found nothing, its error with
// Retry when it failed; nothing otherwise.
Item {
    id: box
    required property var session
    readonly property string status: session.status
    visible: status === "searching" || status === "empty" || status === "failed"
    implicitHeight: visible ? 200 : 0

    BusyIndicator {
        objectName: "searchLoading"
        anchors.centerIn: parent
        visible: box.status === "searching"
        running: visible
        Accessible.name: L10n.texts.searchPageLoading
    }
    Label {
        objectName: "searchNoData"
        anchors.centerIn: parent
        visible: box.status === "empty"
        text: L10n.texts.searchPageNoData
        color: Theme.colors.onSurfaceVariant
        Accessible.name: text
    }
    Column {
        anchors.centerIn: parent
        visible: box.status === "failed"
        spacing: Theme.spacing
        Label {
            objectName: "searchFailed"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, box.width - 32)
            text: L10n.texts.searchPageFailed + (box.session.errorText !== "" ? ": " + box.session.errorText : "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.colors.error
            Accessible.name: text
        }
        Button {
            objectName: "searchRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: L10n.texts.searchPageRetry
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: box.session.retry()
        }
    }
}
