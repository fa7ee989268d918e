import QtQuick
import QtQuick.Controls
import Vantelo

// What a list or page shows when it has nothing to show.
Item {
    objectName: "emptyPlaceholder"
    Column {
        anchors.centerIn: parent
        spacing: 8
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "sentiment_dissatisfied"
            size: Theme.iconLarge
            color: Theme.mutedText
        }
        Label {
            objectName: "emptyText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: L10n.texts.emptyPlaceholder
            color: Theme.mutedText
            font.pixelSize: Theme.fontLarge
            Accessible.name: text
        }
    }
}
