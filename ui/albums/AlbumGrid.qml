import QtQuick
import QtQuick.Controls
import Vantelo

// The grid of album tiles both album pages share: columns and tile width
// from the model for the grid's width, the next page near the end, the
// loading or failure footer below. Arrows move between tiles; Home, End,
// Page Up and Page Down jump at once.
GridView {
    id: grid
    objectName: "albumGrid"

    required property AlbumGridModel albums
    // The remote's larger focus cards instead of the plain tiles.
    property bool tv: false
    readonly property var metrics: albums.gridMetrics(width)
    readonly property int columns: metrics.columns
    readonly property real tileWidth: metrics.tileWidth
    readonly property int rowsPerPage: Math.max(1, Math.floor(height / Math.max(cellHeight, 1)))

    signal opened(int row)

    model: albums
    leftMargin: 16
    cellWidth: tileWidth + 16
    cellHeight: tileWidth + (tv ? 56 : 44 + 8)
    reuseItems: true
    clip: true
    focus: true
    activeFocusOnTab: true
    keyNavigationEnabled: true
    highlightMoveDuration: 0
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.List
    Accessible.name: albums.title
    ScrollBar.vertical: ScrollBar {}

    // End keeps to the last album while the pages after it arrive, until the
    // user moves elsewhere or the albums are read anew.
    property bool followEnd: false
    property int shownCount: 0

    onContentYChanged: albums.scrolled(contentY - originY, contentHeight - height)
    onCountChanged: {
        if (count < shownCount)
            followEnd = false
        shownCount = count
        if (count > 0 && currentIndex < 0)
            currentIndex = 0
        if (followEnd && count > 0) {
            currentIndex = count - 1
            // The new rows are not laid out yet: bring the end in once they are.
            Qt.callLater(grid.positionViewAtEnd)
        }
    }
    onMovementStarted: followEnd = false

    Keys.onPressed: event => {
        const last = count - 1
        if (last < 0)
            return
        const page = rowsPerPage * columns
        followEnd = event.key === Qt.Key_End && albums.hasMore
        if (event.key === Qt.Key_Home)
            currentIndex = 0
        else if (event.key === Qt.Key_End)
            currentIndex = last
        else if (event.key === Qt.Key_PageDown)
            currentIndex = Math.min(last, currentIndex + page)
        else if (event.key === Qt.Key_PageUp)
            currentIndex = Math.max(0, currentIndex - page)
        else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
            grid.opened(currentIndex)
        else
            return
        event.accepted = true
    }

    delegate: Item {
        id: cell
        required property int index
        required property string title
        required property string subtitle
        required property int songCount
        required property var cover
        objectName: "albumTile"
        width: grid.cellWidth
        height: grid.cellHeight
        Accessible.role: Accessible.Button
        Accessible.name: subtitle === "" ? title : title + ", " + subtitle
        Accessible.onPressAction: grid.opened(index)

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
            visible: !grid.tv && cell.GridView.isCurrentItem && grid.activeFocus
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
                grid.currentIndex = cell.index
                grid.forceActiveFocus()
                grid.opened(cell.index)
            }
        }
        Loader {
            active: grid.tv
            sourceComponent: CoverCard {
                width: grid.tileWidth
                title: cell.title
                subtitle: cell.subtitle
                cover: cell.cover
                focus: cell.GridView.isCurrentItem
                onTapped: {
                    grid.followEnd = false
                    grid.currentIndex = cell.index
                    grid.opened(cell.index)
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
        visible: grid.count === 0 && !grid.albums.loading && !grid.albums.hasMore && !grid.albums.loadFailed
    }
}
