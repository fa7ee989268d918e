import QtQuick
import QtQuick.Controls
import Vantelo

// The "genres" route: the genres of the current server as a grid of coloured
// tiles, at least 160 wide, 80 high; a tile opens what the server can show
// for that genre. Embedded in the library tabs (the route carries
// "embedded") it has no title bar. Entering it tells the shell, which may
// explain that the server lists genres only in a chosen library.
AdaptivePageFrame {
    id: page
    objectName: "genresPage"
    property var route: ({})
    readonly property bool embedded: route.embedded === true
    property var services: AppServices.songsPageServices
    readonly property GenresPageModel genres: genreModel
    title: embedded ? "" : L10n.texts.routeGenres

    GenresPageModel {
        id: genreModel
        services: page.services
        router: AppServices.router
        dark: Theme.dark
    }

    // After the first frame, as the fetch.
    Component.onCompleted: Qt.callLater(() => {
        if (AppServices.pageShell)
            AppServices.pageShell.genreHint.genresEntered()
    })

    GridView {
        id: grid
        objectName: "genreGrid"
        anchors.fill: parent
        readonly property var metrics: genreModel.gridMetrics(width)
        readonly property int columns: metrics.columns
        readonly property real tileWidth: metrics.tileWidth
        readonly property int rowsPerPage: Math.max(1, Math.floor(height / cellHeight))
        model: genreModel
        cellWidth: tileWidth
        cellHeight: 80
        clip: true
        focus: true
        activeFocusOnTab: true
        keyNavigationEnabled: true
        highlightMoveDuration: 0
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        Accessible.name: L10n.texts.routeGenres
        ScrollBar.vertical: AppScrollBar { viewName: grid.Accessible.name }

        onCountChanged: if (count > 0 && currentIndex < 0) currentIndex = 0

        Keys.onPressed: event => {
            const last = count - 1
            if (last < 0)
                return
            const page = rowsPerPage * columns
            if (event.key === Qt.Key_Home)
                currentIndex = 0
            else if (event.key === Qt.Key_End)
                currentIndex = last
            else if (event.key === Qt.Key_PageDown)
                currentIndex = Math.min(last, currentIndex + page)
            else if (event.key === Qt.Key_PageUp)
                currentIndex = Math.max(0, currentIndex - page)
            else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                genreModel.open(currentIndex)
            else
                return
            event.accepted = true
        }

        delegate: GenreTile {
            required property int index
            required property var model
            objectName: "genreTile"
            width: grid.cellWidth
            height: grid.cellHeight
            title: model.title
            first: model.first
            second: model.second
            highlighted: model.hovered
            current: GridView.isCurrentItem && grid.activeFocus
            onEntered: genreModel.hoveredIndex = index
            onTapped: {
                grid.currentIndex = index
                grid.forceActiveFocus()
                genreModel.open(index)
            }
        }

        footer: Item {
            width: grid.width
            height: genreModel.loading || genreModel.failed ? footerColumn.implicitHeight : 0
            Column {
                id: footerColumn
                width: parent.width
                visible: parent.height > 0
                LoadMoreFooter {
                    width: parent.width
                    loading: genreModel.loading
                    failed: genreModel.failed
                }
                Button {
                    objectName: "genresRetry"
                    visible: genreModel.failed
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: L10n.texts.songsRetry
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    onClicked: genreModel.load()
                }
            }
        }

        EmptyPlaceholder {
            objectName: "genresNoData"
            anchors.centerIn: parent
            width: parent.width
            height: 200
            visible: genreModel.empty
            text: L10n.texts.songsNoData
        }
    }
}
