import QtQuick
import QtQuick.Controls
import Vantelo

// Today's recommendation: title and "more", then a grid of columns × 3 songs
// (columns: one per 300 of width, 1 to 3). A click plays the whole list from
// that song; a right click, the menu key or the tile's menu icon opens the
// song's menu.
Item {
    id: section
    property var viewModel
    property var songMenu: null

    function showSongMenu(row) {
        if (section.songMenu === null || !section.songMenu.available)
            return
        grid.currentIndex = row
        menuLoader.entries = section.songMenu.showHomeSongMenu(row)
        menuLoader.row = row
        menuLoader.active = true
        menuLoader.item.popup()
    }
    implicitHeight: 16 + header.height + 10 + grid.height + 16

    Item {
        id: header
        x: 16
        y: 16
        width: parent.width - 32
        height: Math.max(title.implicitHeight, more.implicitHeight)
        Label {
            id: title
            text: L10n.texts.homeDailyRecommended
            font.pixelSize: 18
            font.weight: Font.Bold
            color: Theme.colors.onSurface
            Accessible.name: text
        }
        Label {
            id: more
            objectName: "homeMoreLink"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: L10n.texts.homeMore
            font.pixelSize: 14
            color: Theme.colors.primary
            activeFocusOnTab: true
            Accessible.role: Accessible.Link
            Accessible.name: text
            Accessible.onPressAction: section.viewModel.openRecommendList()
            Keys.onReturnPressed: section.viewModel.openRecommendList()
            font.underline: activeFocus || moreHover.hovered
            HoverHandler { id: moreHover; cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: section.viewModel.openRecommendList() }
        }
    }

    GridView {
        id: grid
        objectName: "recommendGrid"
        x: 16
        y: header.y + header.height + 10
        width: parent.width - 32
        readonly property int columns: section.viewModel.recommendColumns
        cellWidth: width / columns
        cellHeight: 76.5
        height: Math.ceil(count / columns) * cellHeight
        interactive: false
        model: section.viewModel.recommended
        activeFocusOnTab: true
        keyNavigationEnabled: true
        highlightMoveDuration: 0
        Accessible.role: Accessible.List
        Accessible.name: L10n.texts.homeDailyRecommended
        Behavior on height { NumberAnimation { duration: 200 } }
        Keys.onReturnPressed: section.viewModel.playRecommended(currentIndex)
        Keys.onMenuPressed: section.showSongMenu(currentIndex)
        delegate: Item {
            id: tile
            objectName: "recommendTile"
            required property int index
            required property string title
            required property string subtitle
            required property var cover
            width: grid.cellWidth
            height: grid.cellHeight
            Accessible.role: Accessible.Button
            Accessible.name: title + ", " + subtitle
            Accessible.onPressAction: section.viewModel.playRecommended(index)
            Rectangle {
                anchors.fill: parent
                anchors.margins: 2
                radius: 8
                color: "transparent"
                border.width: GridView.isCurrentItem && grid.activeFocus ? 2 : 0
                border.color: Theme.colors.primary
            }
            Row {
                x: 8
                width: parent.width - 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Item {
                    width: 50
                    height: 50
                    anchors.verticalCenter: parent.verticalCenter
                    CoverImage {
                        size: 50
                        radius: 5
                        cover: tile.cover
                    }
                }
                Column {
                    width: parent.width - 50 - 10 - 24 - 10
                    anchors.verticalCenter: parent.verticalCenter
                    Label {
                        objectName: "recommendTitle"
                        width: parent.width
                        text: tile.title
                        font.pixelSize: 16
                        elide: Text.ElideRight
                        color: Theme.colors.onSurface
                    }
                    Label {
                        width: parent.width
                        text: tile.subtitle
                        font.pixelSize: Theme.fontSmall
                        elide: Text.ElideRight
                        color: Theme.mutedText
                    }
                }
                Icon {
                    objectName: "recommendMenuIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    name: "more_vert"
                    size: 24
                    color: Theme.dark ? "#99FFFFFF" : "#8A000000"
                    // A button of its own to a screen reader, unlike a drawn icon.
                    Accessible.ignored: false
                    Accessible.role: Accessible.Button
                    Accessible.name: L10n.texts.songsMore + ", " + tile.title
                    Accessible.onPressAction: section.showSongMenu(tile.index)
                    TapHandler { onTapped: section.showSongMenu(tile.index) }
                }
            }
            TapHandler {
                acceptedButtons: Qt.LeftButton
                onTapped: section.viewModel.playRecommended(tile.index)
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: section.showSongMenu(tile.index)
            }
        }
    }

    Loader {
        id: menuLoader
        property var entries: []
        property int row: -1
        active: false
        sourceComponent: SongTileMenu {
            objectName: "homeSongMenu"
            entries: menuLoader.entries
            onChosen: (action, stars) => section.songMenu.choose(action, stars, menuLoader.row)
        }
    }
}
