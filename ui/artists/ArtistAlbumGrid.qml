import QtQuick
import QtQuick.Controls
import Vantelo

// The albums tab of the artist page: the artist's albums as cover tiles,
// later years first; a tile opens the album's songs. Arrows move between
// tiles, Home/End/Page Up/Page Down jump at once, Enter opens.
Item {
    id: root
    objectName: "artistAlbumGrid"

    property string artistId
    property var services: AppServices.songsPageServices
    readonly property alias model: albums
    readonly property var measures: albums.metrics(width, Tv.active)
    readonly property int extraHeight: Tv.active ? 56 : 44

    ArtistAlbumGridModel {
        id: albums
        services: root.services
        router: AppServices.router
        artistId: root.artistId
    }

    BusyIndicator {
        objectName: "artistAlbumsLoading"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -ListEnd.bottomBarInset / 2
        visible: albums.count === 0 && albums.loading
        running: visible
    }

    Label {
        objectName: "artistAlbumsEmpty"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -ListEnd.bottomBarInset / 2
        visible: albums.count === 0 && !albums.loading
        text: L10n.texts.artistPageNoData
        color: Theme.mutedText
        Accessible.name: text
    }

    GridView {
        id: grid
        objectName: "artistAlbumsView"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: Tv.active ? 24 : 16
        visible: albums.count > 0
        clip: true
        reuseItems: true
        model: albums
        cellWidth: root.measures.tileWidth + 16
        cellHeight: root.measures.tileWidth + root.extraHeight + (Tv.active ? 0 : 8)
        highlightMoveDuration: 0
        keyNavigationEnabled: true
        activeFocusOnTab: true
        bottomMargin: ListEnd.bottomBarInset
        Accessible.role: Accessible.List
        Accessible.name: L10n.texts.artistPageAlbums
        Keys.onReturnPressed: albums.open(currentIndex)
        Keys.onPressed: event => {
            const page = Math.max(1, Math.floor(height / cellHeight)) * root.measures.columns
            if (event.key === Qt.Key_Home) currentIndex = 0
            else if (event.key === Qt.Key_End) currentIndex = count - 1
            else if (event.key === Qt.Key_PageDown) currentIndex = Math.min(count - 1, currentIndex + page)
            else if (event.key === Qt.Key_PageUp) currentIndex = Math.max(0, currentIndex - page)
            else return
            event.accepted = true
        }

        delegate: ItemDelegate {
            id: tile
            required property int index
            required property string title
            required property string subtitle
            required property int songCount
            required property var cover
            objectName: "artistAlbumTile"
            width: root.measures.tileWidth
            height: GridView.view.cellHeight
            padding: 0
            highlighted: GridView.isCurrentItem && GridView.view.activeFocus
            Accessible.name: subtitle === "" ? title : title + ", " + subtitle
            Accessible.onPressAction: albums.open(index)
            onClicked: {
                grid.currentIndex = index
                grid.forceActiveFocus()
                albums.open(index)
            }
            contentItem: CoverTile {
                cover: tile.cover
                title: tile.title
                subtitle: tile.subtitle
                tileSongCount: tile.songCount
                size: root.measures.tileWidth
                radius: Tv.active ? 6 : 5
            }
        }
    }
}
