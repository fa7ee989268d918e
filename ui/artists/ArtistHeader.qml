import QtQuick
import QtQuick.Controls
import Vantelo

// The top of the artist page: the round picture on a card, the name, the
// stars (on servers that rate artists) and the album and song counts.
// `collapse` runs from 1 (open) to 0 (collapsed); the picture shrinks and
// fades with it.
Item {
    id: root

    required property var controller
    property real collapse: 1
    property real imageSize: 200
    property real topPadding: 0

    clip: true

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.surface
    }

    Column {
        y: root.topPadding
        width: parent.width
        spacing: 6

        Rectangle {
            objectName: "artistPictureCard"
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.imageSize * root.collapse
            height: width
            radius: width / 2
            opacity: root.collapse
            color: Theme.colors.surfaceVariant
            visible: width > 1

            CoverImage {
                id: picture
                anchors.fill: parent
                size: parent.width
                radius: parent.radius
                crop: true
                cover: root.controller.cover
                placeholderColor: Theme.colors.secondaryContainer
            }
            Label {
                visible: !picture.hasFile
                anchors.centerIn: parent
                text: ArtistTiles.avatarLetter(root.controller.name)
                textFormat: Text.PlainText
                font.pixelSize: Math.max(1, parent.width / 3)
                color: Theme.colors.onSecondaryContainer
            }
        }

        TextEdit {
            objectName: "artistName"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            horizontalAlignment: TextEdit.AlignHCenter
            text: root.controller.name
            font.pixelSize: 20
            font.bold: true
            color: Theme.colors.onSurface
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        AlbumStars {
            objectName: "artistStars"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.controller.showRating
            value: root.controller.stars
            halves: root.controller.halfStars
            enabled: !root.controller.busy
            starSize: 18
            onRated: stars => root.controller.rate(stars)
        }

        Label {
            objectName: "artistCounts"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.controller.countsText
            textFormat: Text.PlainText
            color: Theme.colors.secondary
            Accessible.name: text
        }
    }
}
