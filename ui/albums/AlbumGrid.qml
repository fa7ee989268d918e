import QtQuick
import QtQuick.Controls
import Vantelo

// The grid of album tiles both album pages share: columns and tile width
// from the model for the grid's width, the next page near the end, the
// loading or failure footer below. Arrows move between tiles; Home, End,
// Page Up and Page Down jump at once. Laid out as a list of rows, each a row
// of tiles, so that a row scrolled out is reused for the one scrolled in
// rather than every tile being made anew.
ListView {
    id: grid
    objectName: "albumGrid"

    required property AlbumGridModel albums
    // The remote's larger focus cards instead of the plain tiles.
    property bool tv: false
    readonly property var metrics: albums.gridMetrics(width)
    readonly property int columns: metrics.columns
    readonly property real tileWidth: metrics.tileWidth
    readonly property real tileInset: 16
    readonly property real cellWidth: tileWidth + 16
    readonly property real cellHeight: tileWidth + (tv ? 56 : 44 + 8)
    readonly property int rowsPerPage: Math.max(1, Math.floor(height / Math.max(cellHeight, 1)))
    // The album with the keyboard's focus (-1: none yet).
    property int currentAlbum: -1

    signal opened(int row)

    model: GridRowsModel {
        source: grid.albums
        columns: grid.columns
    }
    reuseItems: true
    clip: true
    focus: true
    activeFocusOnTab: true
    keyNavigationEnabled: false
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.List
    Accessible.name: albums.title
    ScrollBar.vertical: ScrollBar {}

    // End keeps to the last album while the pages after it arrive, until the
    // user moves elsewhere or the albums are read anew.
    property bool followEnd: false
    property int shownCount: 0

    function showAlbum(album) {
        currentAlbum = album
        if (album >= 0)
            positionViewAtIndex(Math.floor(album / Math.max(columns, 1)), ListView.Contain)
    }

    onContentYChanged: albums.scrolled(contentY - originY, contentHeight - height)
    Connections {
        target: grid.albums
        function onCountChanged() {
            const count = grid.albums.count
            if (count < grid.shownCount)
                grid.followEnd = false
            grid.shownCount = count
            if (count === 0 || grid.currentAlbum >= count)
                grid.currentAlbum = count > 0 ? 0 : -1
            else if (grid.currentAlbum < 0)
                grid.currentAlbum = 0
            if (grid.followEnd && count > 0) {
                grid.currentAlbum = count - 1
                // The new rows are not laid out yet: bring the end in once they are.
                Qt.callLater(grid.positionViewAtEnd)
            }
        }
    }
    onMovementStarted: followEnd = false

    Keys.onPressed: event => {
        const last = albums.count - 1
        if (last < 0)
            return
        const page = rowsPerPage * columns
        const at = Math.max(0, currentAlbum)
        followEnd = event.key === Qt.Key_End && albums.hasMore
        if (event.key === Qt.Key_Home)
            showAlbum(0)
        else if (event.key === Qt.Key_End)
            showAlbum(last)
        else if (event.key === Qt.Key_PageDown)
            showAlbum(Math.min(last, at + page))
        else if (event.key === Qt.Key_PageUp)
            showAlbum(Math.max(0, at - page))
        else if (event.key === Qt.Key_Right && at < last)
            showAlbum(at + 1)
        else if (event.key === Qt.Key_Left && at > 0)
            showAlbum(at - 1)
        else if (event.key === Qt.Key_Down && at + columns <= last)
            showAlbum(at + columns)
        else if (event.key === Qt.Key_Down && Math.floor(at / columns) < Math.floor(last / columns))
            showAlbum(last)
        else if (event.key === Qt.Key_Up && at - columns >= 0)
            showAlbum(at - columns)
        else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
            grid.opened(at)
        else
            return
        event.accepted = true
    }

    delegate: Item {
        id: gridRow
        required property int firstItem
        required property int itemCount
        width: grid.width
        height: grid.cellHeight
        Accessible.ignored: true

        Repeater {
            model: gridRow.itemCount
            delegate: Item {
                id: cell
                required property int index
                readonly property int album: gridRow.firstItem + index
                // Read again when the albums change in place or the row is reused.
                readonly property var tile: (grid.albums.revision, grid.albums.tileAt(album))
                readonly property string title: tile.title !== undefined ? tile.title : ""
                readonly property string subtitle: tile.subtitle !== undefined ? tile.subtitle : ""
                readonly property int songCount: tile.songCount !== undefined ? tile.songCount : 0
                readonly property var cover: tile.cover
                readonly property bool current: album === grid.currentAlbum
                objectName: "albumTile"
                x: grid.tileInset + index * grid.cellWidth
                width: grid.cellWidth
                height: grid.cellHeight
                Accessible.role: Accessible.Button
                Accessible.name: subtitle === "" ? title : title + ", " + subtitle
                Accessible.onPressAction: grid.opened(album)

                Loader {
                    x: 0
                    active: !grid.tv
                    sourceComponent: CoverTile {
                        size: grid.tileWidth
                        radius: 5
                        title: cell.title
                        subtitle: cell.subtitle
                        cover: cell.cover
                        tileSongCount: cell.songCount
                    }
                }
                Rectangle {
                    visible: !grid.tv && cell.current && grid.activeFocus
                    width: grid.tileWidth + 8
                    height: grid.cellHeight - 4
                    x: -4
                    y: -4
                    radius: 8
                    color: "transparent"
                    border.width: 2
                    border.color: Theme.colors.primary
                }
                TapHandler {
                    enabled: !grid.tv
                    onTapped: {
                        grid.currentAlbum = cell.album
                        grid.forceActiveFocus()
                        grid.opened(cell.album)
                    }
                }
                Loader {
                    active: grid.tv
                    sourceComponent: CoverCard {
                        width: grid.tileWidth
                        title: cell.title
                        subtitle: cell.subtitle
                        cover: cell.cover
                        focus: cell.current
                        onTapped: {
                            grid.followEnd = false
                            grid.currentAlbum = cell.album
                            grid.opened(cell.album)
                        }
                    }
                }
            }
        }
    }

    // Sized while pages remain, not by the loading flag: the view asks for the
    // next page while laying out, and a footer resized then loops the layout.
    footer: Item {
        width: grid.width
        height: grid.albums.hasMore || grid.albums.loading || grid.albums.loadFailed ? footerColumn.implicitHeight : 0
        Column {
            id: footerColumn
            width: parent.width
            visible: parent.height > 0
            LoadMoreFooter {
                width: parent.width
                loading: grid.albums.loading || grid.albums.hasMore
                failed: grid.albums.loadFailed
            }
            Button {
                objectName: "albumRetryButton"
                visible: grid.albums.loadFailed
                anchors.horizontalCenter: parent.horizontalCenter
                text: L10n.texts.albumListRetry
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: grid.albums.retry()
            }
        }
    }

    EmptyPlaceholder {
        anchors.centerIn: parent
        width: parent.width
        height: 200
        visible: grid.albums.count === 0 && !grid.albums.loading && !grid.albums.hasMore && !grid.albums.loadFailed
    }
}
