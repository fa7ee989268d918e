import QtQuick
import QtQuick.Controls
import Vantelo

// The plain cover tile of the home rows and library grids: the cover, a count
// badge for albums of one to three songs, a bold title and an optional
// subtitle. Takes no focus.
Item {
    id: root

    property var cover
    property string title
    property string subtitle
    property real size: 120
    property real radius: 5
    property Component placeholder
    property bool centeredText: false
    // The album's song count; 0 for songs.
    property int tileSongCount: 0

    signal loaded(var file)

    width: size
    implicitHeight: column.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: subtitle === "" ? title : title + ", " + subtitle

    Component {
        id: defaultPlaceholder
        Rectangle {
            color: Theme.coverPlaceholder
            radius: root.radius
            Icon {
                anchors.centerIn: parent
                name: "album"
                size: root.size * 0.6
                color: Theme.colors.primary
                opacity: 0.65
            }
        }
    }

    Column {
        id: column
        width: root.size
        spacing: 0

        CoverImage {
            id: coverImage
            objectName: "tileCover"
            cover: root.cover
            size: root.size
            radius: root.radius
            keyedByCover: true
            placeholder: root.placeholder ? root.placeholder : defaultPlaceholder
            onLoaded: file => root.loaded(file)

            Rectangle {
                objectName: "tileBadge"
                visible: root.tileSongCount >= 1 && root.tileSongCount <= 3
                width: Math.max(height, badgeLabel.implicitWidth + 8)
                height: 16
                radius: height / 2
                color: Theme.colors.primary
                x: parent.width - width / 2 - 4
                y: -height / 2 + 4

                Label {
                    id: badgeLabel
                    objectName: "tileBadgeLabel"
                    anchors.centerIn: parent
                    text: String(root.tileSongCount)
                    color: Theme.colors.onPrimary
                    font.pixelSize: Theme.fontSmall - 1
                }
            }
        }

        Item { width: 1; height: 4 }

        Label {
            objectName: "tileTitle"
            textFormat: Text.PlainText
            width: root.size
            height: 20
            leftPadding: 4
            rightPadding: 4
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: root.centeredText ? Text.AlignHCenter : Text.AlignLeft
            text: root.title
            color: Theme.colors.onSurface
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
            wrapMode: Text.NoWrap
        }

        Label {
            objectName: "tileSubtitle"
            textFormat: Text.PlainText
            visible: root.subtitle !== ""
            width: root.size
            height: 20
            leftPadding: 4
            rightPadding: 4
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: root.centeredText ? Text.AlignHCenter : Text.AlignLeft
            text: root.subtitle
            color: Theme.colors.secondary
            elide: Text.ElideRight
            maximumLineCount: 1
            wrapMode: Text.NoWrap
        }
    }
}
