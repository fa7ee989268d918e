import QtQuick
import QtQuick.Controls
import Vantelo

// One artist row of the artist list: a round avatar (the artist's picture,
// else the first letter of the name), the name, the song count and the
// favourite mark. The list decides what a tap does; a long press copies the
// name. Bound to its row's roles, a tile is redrawn only when its own row changes.
ItemDelegate {
    id: root

    property string name
    property int songCount: 0
    property bool starred: false
    property var cover

    signal tapped()

    height: 64
    leftPadding: 16
    rightPadding: 16
    Accessible.name: name === "" ? ArtistTiles.avatarLetter(name) : name
    Accessible.description: ArtistTiles.songCountText(songCount)
    Accessible.onPressAction: root.tapped()
    Keys.onReturnPressed: root.tapped()
    onClicked: root.tapped()
    onPressAndHold: ArtistTiles.copyName(root.name)

    contentItem: Row {
        spacing: 16

        Item {
            width: 44
            height: 44
            anchors.verticalCenter: parent.verticalCenter

            CoverImage {
                id: avatar
                anchors.fill: parent
                size: 44
                radius: 22
                crop: true
                cover: root.cover
                placeholderColor: Theme.colors.secondaryContainer
            }
            Label {
                objectName: "artistAvatarLetter"
                visible: !avatar.hasFile
                anchors.centerIn: parent
                text: ArtistTiles.avatarLetter(root.name)
                textFormat: Text.PlainText
                font.pixelSize: 18
                color: Theme.colors.onSecondaryContainer
            }
        }

        Column {
            width: parent.width - 44 - 16 - (favorite.visible ? favorite.width + 16 : 0)
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Label {
                objectName: "artistName"
                width: parent.width
                text: root.name
                textFormat: Text.PlainText
                font.pixelSize: 16
                elide: Text.ElideRight
                color: Theme.colors.onSurface
            }
            Label {
                objectName: "artistSongCount"
                width: parent.width
                text: ArtistTiles.songCountText(root.songCount)
                font.pixelSize: 12
                elide: Text.ElideRight
                color: Theme.colors.secondary
            }
        }

        Icon {
            id: favorite
            objectName: "artistFavoriteMark"
            visible: root.starred
            name: "favorite"
            size: 16
            color: Theme.toastError
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
