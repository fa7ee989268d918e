import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The "search" and "searchKeyword" routes: "Search: " and the route's
// keyword (a click copies it), then in one list the history (while no
// keyword is set), the search's status, the artists and albums strips, the
// songs' header and the song rows.
AdaptivePageFrame {
    id: page
    objectName: "searchPage"
    property var route: ({})
    property var services: AppServices.songsPageServices
    readonly property alias session: search
    readonly property alias songsModel: songs
    title: L10n.texts.searchPageTitle

    SongsPageModel {
        id: songs
        services: page.services
        query: ({ type: "search" })
    }
    SearchPageModel {
        id: search
        services: page.services
        route: page.route
        songs: songs.list
    }
    readonly property var list: songs.list
    readonly property bool showsSongs: search.hasResult && list !== null && list.total > 0

    Connections {
        target: AppServices.pageShell ? AppServices.pageShell.nowPlaying : null
        ignoreUnknownSignals: true
        function onChanged() { songs.refreshCurrentSong() }
    }

    actions: [
        ToolButton {
            objectName: "searchTitleKeyword"
            visible: search.titleKeyword !== ""
            text: search.titleKeyword
            flat: true
            font.pixelSize: Theme.fontTitle
            contentItem: Label {
                text: search.titleKeyword
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Theme.fontTitle
                color: Theme.colors.onSurface
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            Accessible.name: search.titleKeyword
            Accessible.onPressAction: clicked()
            onClicked: search.copyTitleKeyword()
        }
    ]

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SongSelectionBar {
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? implicitHeight : 0
            pageModel: songs
        }

        SongRows {
            id: rows
            Layout.fillWidth: true
            Layout.fillHeight: true
            pageModel: songs
            noDataShown: false
            model: page.showsSongs ? page.list : null
            Accessible.name: L10n.texts.searchPageResults
            listEndShown: page.showsSongs
            listEndInset: page.list === null || !page.list.multiSelect

            header: FocusScope {
                id: head
                width: rows.width
                height: column.implicitHeight + Theme.spacing
                Column {
                    id: column
                    x: Theme.spacingLarge
                    width: head.width - 2 * Theme.spacingLarge
                    spacing: Theme.spacing

                    SearchHistoryChips {
                        width: parent.width
                        visible: search.keyword === "" && !search.searching && search.history.length > 0
                        height: visible ? implicitHeight : 0
                        session: search
                        onChosen: entry => search.selectHistoryEntry(entry)
                    }

                    SearchStatusBox {
                        width: parent.width
                        session: search
                    }

                    Label {
                        objectName: "searchArtistsTitle"
                        visible: artistStrip.visible
                        text: L10n.texts.searchPageArtists
                        font.pixelSize: Theme.fontLarge
                        font.bold: true
                        color: Theme.colors.onSurface
                        Accessible.name: text
                    }
                    SearchTileStrip {
                        id: artistStrip
                        objectName: "searchArtistStrip"
                        width: parent.width
                        height: 120
                        visible: search.hasResult && search.artists.count > 0
                        tiles: search.artists
                        tileName: "searchArtistTile"
                        coverSize: 72
                        roundCovers: true
                        Accessible.name: L10n.texts.searchPageArtists
                    }

                    Label {
                        objectName: "searchAlbumsTitle"
                        visible: albumStrip.visible
                        text: L10n.texts.searchPageAlbums
                        font.pixelSize: Theme.fontLarge
                        font.bold: true
                        color: Theme.colors.onSurface
                        Accessible.name: text
                    }
                    SearchTileStrip {
                        id: albumStrip
                        objectName: "searchAlbumStrip"
                        width: parent.width
                        height: 140
                        visible: search.hasResult && search.albums.count > 0
                        tiles: search.albums
                        tileName: "searchAlbumTile"
                        coverSize: 80
                        Accessible.name: L10n.texts.searchPageAlbums
                    }

                    RowLayout {
                        objectName: "searchSongsHeader"
                        width: parent.width
                        visible: page.showsSongs
                        Label {
                            text: L10n.texts.searchPageSongs
                            font.pixelSize: Theme.fontLarge
                            font.bold: true
                            color: Theme.colors.onSurface
                            Accessible.name: text
                        }
                        Item { Layout.fillWidth: true }
                        CheckBox {
                            objectName: "searchSelectAll"
                            visible: page.list !== null && page.list.multiSelect
                            text: L10n.texts.searchPageSelectAll
                            checked: page.list !== null && page.list.allSelected
                            Accessible.name: text
                            Accessible.onPressAction: toggled()
                            onToggled: page.list.toggleSelectAll()
                        }
                        Button {
                            objectName: "searchMultiSelect"
                            flat: true
                            text: page.list !== null && page.list.multiSelect ? L10n.texts.searchPageFinished
                                                                              : L10n.texts.searchPageMultiSelect
                            contentItem: Label {
                                text: parent.text
                                color: Theme.colors.primary
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                            Accessible.name: text
                            Accessible.onPressAction: clicked()
                            onClicked: page.list.toggleMultiSelect()
                        }
                    }
                }
            }
        }
    }

    // Opened with a keyword: searched once the page is shown.
    Component.onCompleted: Qt.callLater(search.pageShown)
}
