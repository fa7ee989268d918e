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
    property var services: typeof songsPageServices === "undefined" ? null : songsPageServices
    readonly property var controller: pageModel.controller
    readonly property var list: pageModel.list
    title: controller ? controller.pageTitle : ""

    SongsPageModel {
        id: pageModel
        services: page.services
        query: page.route.queryParameters ?? ({})
    }

    // The mark of the playing row follows the player.
    Connections {
        target: pageShell.nowPlaying
        function onChanged() { pageModel.refreshCurrentSong() }
    }

    Loader {
        id: menus
        active: pageModel.listMenu !== null
        sourceComponent: SongListMenus {
            filterPanel: pageModel.filterPanel
            listMenu: pageModel.listMenu
            panels: pageShell.panels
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
            icon.source: "image://icon/tune"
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
            icon.source: "image://icon/more_vert"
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

        AlbumStars {
            objectName: "songsAlbumStars"
            visible: page.controller !== null && page.controller.albumStarsShown
            Layout.leftMargin: Theme.spacingLarge
            Layout.topMargin: Theme.spacingLarge
            value: page.controller ? page.controller.albumStars : 0
            halves: page.controller ? page.controller.halfStars : false
            enabled: page.controller !== null && !page.controller.busy
            onRated: stars => page.controller.rateAlbum(stars)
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
            Accessible.name: L10n.texts.songsSearchHint
            onTextEdited: if (page.controller) page.controller.setSearchText(text)
            onActiveFocusChanged: pageModel.setSearchFocused(activeFocus)
        }

        SongListHeaderBar {
            objectName: "songsHeaderBar"
            Layout.fillWidth: true
            backgroundColor: Theme.colors.surfaceVariant
            multiSelect: page.list ? page.list.multiSelect : false
            playAllBar: RowLayout {
                Button {
                    objectName: "songsPlayAll"
                    text: pageModel.playAllText
                    flat: true
                    icon.source: "image://icon/play_arrow"
                    icon.color: Theme.colors.onSurface
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    onClicked: pageModel.playAll()
                }
                Item { Layout.fillWidth: true }
                ToolButton {
                    objectName: "songsLocateButton"
                    visible: pageModel.locateOffered
                    icon.source: "image://icon/my_location"
                    icon.color: Theme.colors.onSurface
                    Accessible.name: L10n.texts.songsLocate
                    Accessible.onPressAction: clicked()
                    ToolTip.visible: hovered
                    ToolTip.text: L10n.texts.songsLocate
                    onClicked: page.controller.locateCurrentSong()
                }
                ToolButton {
                    objectName: "songsMultiSelectButton"
                    icon.source: "image://icon/check_circle"
                    icon.color: Theme.colors.onSurface
                    Accessible.name: L10n.texts.songsMultiSelect
                    Accessible.onPressAction: clicked()
                    ToolTip.visible: hovered
                    ToolTip.text: L10n.texts.songsMultiSelect
                    onClicked: page.list.toggleMultiSelect()
                }
            }
            multiSelectBar: RowLayout {
                CheckBox {
                    objectName: "songsSelectAll"
                    text: L10n.texts.songsSelectAll
                    checked: page.list ? page.list.allSelected : false
                    Accessible.name: text
                    Accessible.onPressAction: toggled()
                    onToggled: page.list.toggleSelectAll()
                }
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "songsSelectDone"
                    text: L10n.texts.songsSelectDone
                    flat: true
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    onClicked: page.list.toggleMultiSelect()
                }
            }
        }

        ListView {
            id: rows
            objectName: "songsList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: page.list
            highlightMoveDuration: 0
            keyNavigationEnabled: true
            Accessible.name: page.title
            ScrollBar.vertical: ScrollBar {}
            onContentYChanged: if (page.controller) page.controller.setScrollOffset(contentY)

            Connections {
                target: page.controller
                function onScrollToRow(row) {
                    rows.positionViewAtIndex(row, ListView.Beginning)
                    rows.currentIndex = row
                }
            }

            delegate: SongTile {
                required property int index
                required property var model
                title: model.title
                subtitle: model.subtitle
                chipText: model.chipText
                known: model.known
                indexText: model.indexText
                missing: model.missing
                starred: model.starred
                downloaded: model.downloaded
                played: model.played
                discText: model.discText
                selected: model.selected
                isCurrent: pageModel.currentRowId !== "" && model.rowId === pageModel.currentRowId
                isPlaying: isCurrent && pageShell.playing.playing
                showFavoriteMark: page.controller.listType !== "starred_music"
                objectName: "songsRow"
                width: ListView.view.width
                selectionMode: page.list.multiSelect
                onTapped: {
                    rows.forceActiveFocus()
                    rows.currentIndex = index
                    pageModel.tapRow(index)
                }
                onMenuRequested: {
                    if (pageModel.rowMenu === null)
                        return
                    rows.forceActiveFocus()
                    rows.currentIndex = index
                    showMenu(pageModel.rowMenuFor(index))
                }
                onMenuChosen: (action, stars) => pageModel.chooseRowMenu(action, stars, index)
            }

            footer: Item {
                width: ListView.view.width
                height: page.list && page.list.loadFailed ? 64 : 0
                visible: height > 0
                RowLayout {
                    anchors.centerIn: parent
                    Label {
                        objectName: "songsLoadFailed"
                        text: L10n.texts.songsLoadFailed
                        Accessible.name: text
                    }
                    Button {
                        objectName: "songsRetry"
                        text: L10n.texts.songsRetry
                        Accessible.name: text
                        Accessible.onPressAction: clicked()
                        onClicked: page.list.retry()
                    }
                }
            }
        }
    }
}
