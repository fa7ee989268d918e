import QtQuick
import QtQuick.Controls
import Vantelo

// The "albums" route in television mode: the albums as large focus cards,
// without search, filter or sort. Embedded in another page it is the grid
// alone, without the title bar.
AdaptivePageFrame {
    id: page
    objectName: "tvAlbumListPage"
    property var route: ({})
    property bool embedded: false
    property var services: AppServices.songsPageServices
    readonly property AlbumGridModel albums: albumModel
    title: embedded ? "" : albumModel.title

    AlbumGridModel {
        id: albumModel
        services: page.services
        genre: page.route.extra
        tv: true
    }

    AlbumGrid {
        anchors.fill: parent
        anchors.topMargin: 16
        albums: albumModel
        tv: true
        onOpened: row => AppServices.router.push(albumModel.locationOf(row))
    }
}
