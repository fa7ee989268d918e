import QtQuick
import QtQuick.Controls
import Vantelo

// The "selectArtist" route: the artists of a song or an album in two grids,
// "Artist" and "Album Artist", scrolling as one; a tile opens its artist.
AdaptivePageFrame {
    id: page
    objectName: "selectArtistPage"
    property var route: ({})
    property var services: AppServices.songsPageServices
    readonly property alias choices: choices
    readonly property var metrics: choices.gridMetrics(width)
    title: L10n.texts.routeSelectArtist

    SelectArtistModel {
        id: choices
        services: page.services
        query: page.route.queryParameters ?? ({})
    }

    Flickable {
        id: body
        objectName: "selectArtistBody"
        anchors.fill: parent
        contentHeight: sections.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar { viewName: page.title }

        Column {
            id: sections
            x: 16
            y: 16
            width: body.width - 32
            spacing: 8

            Repeater {
                model: [
                    { section: SelectArtistModel.TrackArtists, title: L10n.texts.selectArtistTracks,
                      artists: choices.artists },
                    { section: SelectArtistModel.AlbumArtists, title: L10n.texts.selectArtistAlbumArtists,
                      artists: choices.albumArtists }
                ]
                Column {
                    id: block
                    required property var modelData
                    width: sections.width
                    spacing: 8
                    visible: modelData.artists.length > 0

                    Label {
                        objectName: "selectArtistHeader"
                        text: block.modelData.title
                        font.pixelSize: 18
                        font.bold: true
                        color: Theme.colors.onSurface
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Grid {
                        columns: page.metrics.columns
                        columnSpacing: 16
                        rowSpacing: 8
                        Accessible.role: Accessible.List
                        Accessible.name: block.modelData.title

                        Repeater {
                            model: block.modelData.artists
                            ArtistGridTile {
                                required property var modelData
                                required property int index
                                objectName: "selectArtistTile"
                                width: Tv.active ? Math.max(120, page.metrics.tileWidth) : page.metrics.tileWidth
                                coverSize: Tv.active ? 120 : width
                                radius: Tv.active ? 100 : coverSize / 2
                                nameHeight: 44
                                focusPolicy: Qt.StrongFocus
                                // The remote's focus lands on a grid's first cell.
                                focus: Tv.active && index === 0 && block.modelData.section === SelectArtistModel.TrackArtists
                                name: modelData.name
                                cover: modelData.cover
                                onTapped: choices.open(block.modelData.section, index)
                            }
                        }
                    }
                }
            }
        }
    }
}
