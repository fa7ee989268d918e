import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The "songs" route: one song list, built from the route's query, with its
// header bar, search row and rows.
AdaptivePageFrame {
    id: page
    objectName: "songsRoutePage"
    property var route: ({})
    property var services: AppServices.songsPageServices
    readonly property var controller: pageModel.controller
    readonly property var list: pageModel.list
    readonly property var songsModel: pageModel
    title: controller ? controller.appBarTitle : ""

    SongsPageModel {
        id: pageModel
        services: page.services
        query: page.route.queryParameters ?? ({})
    }

    // The mark of the playing row follows the player.
    Connections {
        target: AppServices.pageShell.nowPlaying
        function onChanged() { pageModel.refreshCurrentSong() }
    }

    Loader {
        id: menus
        active: pageModel.listMenu !== null
        sourceComponent: SongListMenus {
            filterPanel: pageModel.filterPanel
            listMenu: pageModel.listMenu
            panels: AppServices.pageShell.panels
            multiSelect: page.list ? page.list.multiSelect : false
            onFavoriteToggleWanted: starred => pageModel.starAlbum(starred)
        }
    }

    Binding {
        target: pageModel.listMenu
        when: pageModel.listMenu !== null && page.controller !== null
        property: "itemStarred"
        value: page.controller ? page.controller.albumStarred : false
    }

    Connections {
        target: page.controller
        function onFilterPanelRequested() { if (menus.item) menus.item.openFilterPanel() }
        function onListMenuRequested() { if (menus.item) menus.item.openListMenu() }
    }

    actions: [
        ToolButton {
            objectName: "songsFilterButton"
            icon.source: "image://icon/tune/" + String(Theme.colors.onSurface).slice(1)
            icon.color: Theme.colors.onSurface
            visible: page.controller !== null && page.controller.filterAllowed
            enabled: menus.item !== null
            Accessible.name: L10n.texts.songsFilter
            Accessible.onPressAction: clicked()
            ToolTip.visible: hovered
            ToolTip.text: L10n.texts.songsFilter
            onClicked: page.controller.openFilterPanel()
        },
        ToolButton {
            objectName: "songsMoreButton"
            icon.source: "image://icon/more_vert/" + String(Theme.colors.onSurface).slice(1)
            icon.color: Theme.colors.onSurface
            enabled: menus.item !== null
            Accessible.name: L10n.texts.songsMore
            Accessible.onPressAction: clicked()
            ToolTip.visible: hovered
            ToolTip.text: L10n.texts.songsMore
            onClicked: page.controller.openListMenu()
        }
    ]

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The album or playlist the page shows: cover, title, artists and the album's stars.
        RowLayout {
            objectName: "songsListHeader"
            visible: page.controller !== null && page.controller.headerShown
            Layout.fillWidth: true
            Layout.margins: Theme.spacingLarge
            spacing: Theme.spacingLarge

            CoverImage {
                objectName: "songsHeaderCover"
                size: 112
                radius: 8
                crop: true
                cover: page.controller ? page.controller.headerCover : undefined
                placeholder: Icon {
                    name: "album"
                    size: 64
                    color: Theme.colors.primary
                    opacity: 0.65
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4

                Label {
                    objectName: "songsHeaderTitle"
                    Layout.fillWidth: true
                    text: page.controller ? page.controller.pageTitle : ""
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.fontLarge
                    font.bold: true
                    elide: Text.ElideRight
                    color: Theme.colors.onSurface
                }
                Button {
                    objectName: "songsHeaderArtists"
                    visible: text !== ""
                    flat: true
                    padding: 0
                    text: page.controller ? page.controller.headerArtists : ""
                    contentItem: Label {
                        text: parent.text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.colors.primary
                    }
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    onClicked: pageModel.openHeaderArtist()
                }
                AlbumStars {
                    objectName: "songsAlbumStars"
                    visible: page.controller !== null && page.controller.albumStarsShown
                    value: page.controller ? page.controller.albumStars : 0
                    halves: page.controller ? page.controller.halfStars : false
                    enabled: page.controller !== null && !page.controller.busy
                    onRated: stars => page.controller.rateAlbum(stars)
                }
            }
        }

        TextField {
            id: search
            objectName: "songsSearchField"
            visible: page.controller !== null && (page.controller.searchAllowed || page.controller.filterAllowed)
            enabled: page.controller !== null && page.controller.searchAllowed
            Layout.fillWidth: true
            Layout.margins: Theme.spacingLarge
            placeholderText: L10n.texts.songsSearchHint
            placeholderTextColor: Theme.colors.onSurfaceVariant
            // Styles that fill the field take its colours from the palette:
            // the theme's, so a dark page shows no white box.
            palette.base: Theme.colors.surfaceContainerHigh
            palette.text: Theme.colors.onSurface
            Accessible.name: L10n.texts.songsSearchHint
            onTextEdited: if (page.controller) page.controller.setSearchText(text)
            onActiveFocusChanged: pageModel.setSearchFocused(activeFocus)
        }

        SongListPlayHeader {
            Layout.fillWidth: true
            pageModel: page.songsModel
            locatable: true
            onLocateRequested: page.controller.locateCurrentSong()
        }

        SongSelectionBar {
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? implicitHeight : 0
            pageModel: page.songsModel
        }

        SongRows {
            id: rows
            Layout.fillWidth: true
            Layout.fillHeight: true
            pageModel: page.songsModel
            favoriteMarks: page.controller ? page.controller.listType !== "starred_music" : true
            Accessible.name: page.controller && page.controller.pageTitle !== "" ? page.controller.pageTitle
                                                                                 : L10n.texts.songsList
            onContentYChanged: if (page.controller) page.controller.setScrollOffset(contentY)

            Connections {
                target: page.controller
                function onScrollToRow(row) {
                    rows.positionViewAtIndex(row, ListView.Beginning)
                    rows.currentIndex = row
                }
            }
        }
    }
}
