import QtQuick
import QtQuick.Controls
import Vantelo

// Every artist of the library in round tiles, without search, filter or
// index: the "Artists" page of the library tabs. A tile opens its artist.
GridView {
    id: grid
    objectName: "compactArtistGrid"
    property var services: AppServices.songsPageServices
    readonly property alias artists: artistModel
    readonly property var metrics: artistModel.gridMetrics(width, true)

    leftMargin: 16
    clip: true
    model: artistModel
    cellWidth: metrics.tileWidth + 16
    cellHeight: metrics.tileWidth + 36
    reuseItems: true
    keyNavigationEnabled: true
    highlightMoveDuration: 0
    ListKeys.enabled: true
    ListKeys.onActivated: index => artistModel.openArtist(index)
    Accessible.role: Accessible.List
    Accessible.name: artistModel.title
    ScrollBar.vertical: AppScrollBar { viewName: grid.Accessible.name }

    ArtistListModel {
        id: artistModel
        services: grid.services
    }


    delegate: ArtistGridTile {
        required property int index
        required property var model
        objectName: "compactArtistTile"
        width: grid.metrics.tileWidth
        coverSize: Math.min(120, width)
        radius: 100
        nameHeight: 36
        nameColor: Theme.coverCardTitle
        name: model.name
        cover: model.cover
        onTapped: {
            grid.forceActiveFocus()
            grid.currentIndex = index
            artistModel.openArtist(index)
        }
    }
    footer: BusyIndicator {
        width: grid.width
        height: artistModel.loading ? 48 : 0
        visible: artistModel.loading
        running: visible
    }
}
