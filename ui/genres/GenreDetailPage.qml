import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vantelo

// The "genresDetail" route: one genre on a single scrolling list: a row of
// its artists, a row of its albums (whose title opens the genre's album
// list), then its songs, which play, select and open their menus as every
// song list does. TV mode draws larger and offers no multi-select.
AdaptivePageFrame {
    id: page
    objectName: "genreDetailPage"
    property var route: ({})
    property var services: AppServices.songsPageServices
    readonly property GenreDetailModel detail: detailModel
    readonly property var songsModel: pageModel
    readonly property var list: pageModel.list
    readonly property var sizes: detailModel.sizes
    readonly property bool tv: Tv.active
    title: detailModel.title

    GenreDetailModel {
        id: detailModel
        services: page.services
        router: AppServices.router
        genre: page.route.extra
        tv: page.tv
        pageVisible: page.visible && page.width > 0 && page.height > 0
    }

    SongsPageModel {
        id: pageModel
        services: page.services
        query: detailModel.songsQuery
    }

    // The mark of the playing row follows the player.
    Connections {
        target: AppServices.pageShell ? AppServices.pageShell.nowPlaying : null
        function onChanged() { pageModel.refreshCurrentSong() }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SongRows {
            id: rows
            Layout.fillWidth: true
            Layout.fillHeight: true
            pageModel: page.songsModel
            Accessible.name: detailModel.title
            // The artists and albums arrive after the first songs: until the
            // user scrolls, the page stays at its top as they push the rows down.
            property bool scrolledByUser: false
            onMovementStarted: scrolledByUser = true
            function keepTop() {
                if (!scrolledByUser)
                    contentY = originY
            }

            header: Column {
                width: rows.width
                onHeightChanged: Qt.callLater(rows.keepTop)

                GenreCardRow {
                    objectName: "genreArtists"
                    width: parent.width
                    title: L10n.texts.genreArtists
                    cards: detailModel.artists
                    sizes: page.sizes
                    tv: page.tv
                    round: true
                    onActivated: index => detailModel.openArtist(index)
                }

                GenreCardRow {
                    objectName: "genreAlbums"
                    width: parent.width
                    title: L10n.texts.routeAlbums
                    cards: detailModel.albums
                    sizes: page.sizes
                    tv: page.tv
                    titleLinked: true
                    onActivated: index => detailModel.openAlbum(index)
                    onTitleActivated: detailModel.openAlbums()
                }

                // The songs' heading, with multi-select outside TV mode.
                RowLayout {
                    objectName: "genreSongsHeader"
                    visible: rows.count > 0
                    width: parent.width
                    height: visible ? implicitHeight : 0
                    spacing: Theme.spacing

                    Label {
                        objectName: "genreSongsTitle"
                        Layout.leftMargin: page.sizes.sectionPaddingH
                        Layout.topMargin: page.sizes.sectionPaddingV
                        Layout.bottomMargin: page.sizes.sectionPaddingV
                        text: L10n.texts.routeSongs
                        font.pixelSize: page.sizes.sectionFont
                        font.bold: true
                        color: Theme.colors.onSurface
                        Accessible.name: text
                    }
                    CheckBox {
                        objectName: "genreSelectAll"
                        visible: page.list !== null && page.list.multiSelect
                        text: L10n.texts.songsSelectAll
                        checked: page.list ? page.list.allSelected : false
                        Accessible.name: text
                        Accessible.onPressAction: toggled()
                        onToggled: page.list.toggleSelectAll()
                    }
                    Item { Layout.fillWidth: true }
                    Button {
                        objectName: "genreMultiSelect"
                        visible: !page.tv && page.list !== null
                        Layout.rightMargin: page.sizes.sectionPaddingH
                        flat: true
                        text: page.list && page.list.multiSelect ? L10n.texts.songsSelectDone
                                                                 : L10n.texts.genreMultiSelect
                        Material.foreground: Theme.colors.primary
                        Accessible.name: text
                        Accessible.onPressAction: clicked()
                        onClicked: page.list.toggleMultiSelect()
                    }
                }
            }
        }

        SongSelectionBar {
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? implicitHeight : 0
            pageModel: page.songsModel
        }
    }
}
