import QtQuick
import QtQuick.Controls
import Vantelo

// One strip of found albums or artists, scrolled sideways and paged in as it
// scrolls. Arrow keys move along it; Enter or a click opens the tile.
ListView {
    id: strip
    required property var tiles
    required property string tileName
    property real coverSize: 90
    property bool roundCovers: false

    orientation: ListView.Horizontal
    spacing: Theme.spacing
    clip: true
    model: tiles
    keyNavigationEnabled: true
    highlightMoveDuration: 0
    activeFocusOnTab: true
    reuseItems: true
    Accessible.role: Accessible.List
    Keys.onReturnPressed: tiles.open(currentIndex)
    Keys.onEnterPressed: tiles.open(currentIndex)
    onContentXChanged: tiles.showTile(indexAt(contentX + width - 1, height / 2))
    onCurrentIndexChanged: tiles.showTile(currentIndex)

    delegate: ItemDelegate {
        id: tile
        required property int index
        required property var model
        objectName: strip.tileName
        width: strip.coverSize + 16
        height: strip.height
        padding: 4
        highlighted: ListView.isCurrentItem && strip.activeFocus
        Accessible.name: tile.model.subtitle !== "" ? tile.model.title + ", " + tile.model.subtitle : tile.model.title
        Accessible.onPressAction: clicked()
        onClicked: {
            strip.currentIndex = index
            strip.tiles.open(index)
        }
        contentItem: Column {
            spacing: 2
            CoverImage {
                anchors.horizontalCenter: parent.horizontalCenter
                cover: tile.model.cover
                size: strip.coverSize
                radius: strip.roundCovers ? strip.coverSize / 2 : Theme.cardRadius
            }
            Label {
                width: parent.width
                text: tile.model.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: strip.roundCovers ? Text.AlignHCenter : Text.AlignLeft
                font.pixelSize: Theme.fontSmall
                color: Theme.colors.onSurface
            }
            Label {
                width: parent.width
                visible: text !== ""
                text: tile.model.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Theme.fontSmall
                color: Theme.colors.onSurfaceVariant
            }
        }
    }
}
