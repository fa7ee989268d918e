import QtQuick
import QtQuick.Controls
import Vantelo

// One artist of an artist grid: the picture at the tile's width (the name's
// first letter while there is none), the name below. Named after the artist
// and pressable like a button; the grid decides what a press does.
ItemDelegate {
    id: root

    property string name
    property var cover
    property real coverSize: width
    property real radius: 8
    // The height of the name's line below the picture.
    property real nameHeight: 44
    // The name's colour; the television frame's dark backdrop asks for a light one.
    property color nameColor: Theme.colors.onSurface

    signal tapped()

    padding: 0
    implicitHeight: coverSize + nameHeight
    Accessible.name: name === "" ? ArtistTiles.avatarLetter(name) : name
    Accessible.onPressAction: root.tapped()
    Keys.onReturnPressed: root.tapped()
    onClicked: root.tapped()

    contentItem: Column {
        spacing: 0

        Item {
            width: root.coverSize
            height: root.coverSize
            anchors.horizontalCenter: parent.horizontalCenter

            CoverImage {
                id: picture
                anchors.fill: parent
                size: root.coverSize
                radius: root.radius
                crop: true
                keyedByCover: true
                cover: root.cover
                placeholderColor: Theme.colors.secondaryContainer
            }
            Label {
                objectName: "artistTileLetter"
                visible: !picture.hasFile
                anchors.centerIn: parent
                text: ArtistTiles.avatarLetter(root.name)
                textFormat: Text.PlainText
                font.pixelSize: Math.max(12, root.coverSize / 3)
                color: Theme.colors.onSecondaryContainer
            }
        }
        Label {
            objectName: "artistTileName"
            width: parent.width
            height: root.nameHeight
            text: root.name
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            color: root.nameColor
        }
    }
}
