import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The orange reminder above the song tools' cards, with the group's album
// lines below it when there are some.
Rectangle {
    id: box
    objectName: "toolHintBox"
    property string text
    property string albumText
    color: Theme.toolHintFill
    border.width: 1
    border.color: Theme.toolHintBorder
    radius: 8
    implicitHeight: column.implicitHeight + 2 * Theme.spacingLarge * 0.75
    Accessible.role: Accessible.StaticText
    Accessible.name: albumText === "" ? text : text + "\n" + albumText

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: Theme.spacingLarge * 0.75
        spacing: Theme.spacing
        Label {
            objectName: "toolHintText"
            Layout.fillWidth: true
            text: box.text
            wrapMode: Text.Wrap
            color: Theme.toolHintText
            font.pixelSize: Theme.fontBody
        }
        RowLayout {
            visible: box.albumText !== ""
            Layout.fillWidth: true
            spacing: Theme.spacing
            Icon {
                Layout.alignment: Qt.AlignTop
                name: "album"
                size: Theme.iconSmall
                color: Theme.toolHintText
            }
            Label {
                objectName: "toolHintAlbums"
                Layout.fillWidth: true
                text: box.albumText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.toolHintText
                font.pixelSize: Theme.fontSmall
            }
        }
    }
}
