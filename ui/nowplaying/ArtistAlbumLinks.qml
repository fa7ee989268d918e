import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// One line of artist, separator and album, the artist and the album as links;
// `idleText` alone while there are no links.
RowLayout {
    id: line
    // artist, separator, album; empty for the idle line.
    property var links: []
    property string idleText
    property color color: Theme.colors.onSurfaceVariant
    property int pixelSize: Theme.fontSmall
    property string namePrefix: "links"
    signal artistPressed()
    signal albumPressed()
    spacing: 0

    TextLink {
        objectName: line.namePrefix + "Artist"
        visible: line.links.length === 3 && line.links[0] !== ""
        Layout.maximumWidth: implicitWidth
        Layout.fillWidth: true
        text: visible ? line.links[0] : ""
        color: line.color
        pixelSize: line.pixelSize
        onClicked: line.artistPressed()
    }
    Label {
        visible: line.links.length === 3 && line.links[1] !== ""
        text: visible ? line.links[1] : ""
        textFormat: Text.PlainText
        font.pixelSize: line.pixelSize
        color: line.color
        Accessible.ignored: true
    }
    TextLink {
        objectName: line.namePrefix + "Album"
        visible: line.links.length === 3 && line.links[2] !== ""
        Layout.maximumWidth: implicitWidth
        Layout.fillWidth: true
        text: visible ? line.links[2] : ""
        color: line.color
        pixelSize: line.pixelSize
        onClicked: line.albumPressed()
    }
    Label {
        objectName: line.namePrefix + "Idle"
        visible: line.links.length !== 3
        Layout.fillWidth: true
        text: line.idleText
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: line.pixelSize
        color: line.color
        Accessible.name: text
    }
    Item { Layout.fillWidth: true; visible: line.links.length === 3 }
}
