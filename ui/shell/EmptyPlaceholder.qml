import QtQuick
import QtQuick.Controls
import Vantelo

// What a list or page shows when it has nothing to show.
Item {
    id: placeholder
    objectName: "emptyPlaceholder"
    property string text: L10n.texts.emptyPlaceholder
    property string icon: "sentiment_dissatisfied"
    Column {
        anchors.centerIn: parent
        spacing: 8
        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: placeholder.icon
            size: Theme.iconLarge
            color: Theme.mutedText
        }
        Label {
            objectName: "emptyText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: placeholder.text
            color: Theme.mutedText
            font.pixelSize: Theme.fontLarge
            Accessible.name: text
        }
    }
}
