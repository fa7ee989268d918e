import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The "albums" route: the library's albums as a grid of covers, with a
// search box, the filter menu and the sort menu; or, opened with a genre,
// that genre's albums by name.
AdaptivePageFrame {
    id: page
    objectName: "albumListPage"
    property var route: ({})
    property var services: AppServices.songsPageServices
    readonly property AlbumGridModel albums: albumModel
    title: albumModel.title

    AlbumGridModel {
        id: albumModel
        services: page.services
        genre: page.route.extra
    }

    AlbumMenus {
        id: menus
        grid: albumModel
        panels: AppServices.pageShell ? AppServices.pageShell.panels : null
    }

    actions: [
        ToolButton {
            id: sortButton
            objectName: "albumSortButton"
            visible: albumModel.sortShown
            icon.source: "image://icon/expand_more/" + String(Theme.colors.onSurface).slice(1)
            icon.color: Theme.colors.onSurface
            Accessible.name: L10n.texts.albumListSortMethod
            Accessible.onPressAction: clicked()
            ToolTip.visible: hovered
            ToolTip.text: L10n.texts.albumListSortMethod
            onClicked: menus.openSortMenu(sortButton)
        }
    ]

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "albumToolbar"
            visible: albumModel.searchShown || albumModel.filterShown
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 8

            TextField {
                id: search
                objectName: "albumSearchField"
                Layout.fillWidth: true
                placeholderText: L10n.texts.albumListSearch
                placeholderTextColor: Theme.colors.onSurfaceVariant
                palette.base: Theme.colors.surfaceContainerHigh
                palette.text: Theme.colors.onSurface
                rightPadding: clearButton.visible ? clearButton.width + 8 : leftPadding
                Accessible.name: L10n.texts.albumListSearch
                onTextChanged: albumModel.keyword = text
                onActiveFocusChanged: albumModel.setSearchFocused(activeFocus)

                ToolButton {
                    id: clearButton
                    objectName: "albumSearchClear"
                    visible: search.text !== ""
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    icon.source: "image://icon/close/" + String(Theme.colors.onSurfaceVariant).slice(1)
                    icon.color: Theme.colors.onSurfaceVariant
                    Accessible.name: L10n.texts.songFilterClear
                    Accessible.onPressAction: clicked()
                    onClicked: search.clear()
                }
            }

            ToolButton {
                id: filterButton
                objectName: "albumFilterButton"
                visible: albumModel.filterShown
                icon.source: "image://icon/tune/" + String(albumModel.filterActive ? Theme.colors.primary
                                                                                   : Theme.colors.onSurface).slice(1)
                icon.color: albumModel.filterActive ? Theme.colors.primary : Theme.colors.onSurface
                Accessible.name: L10n.texts.songsFilter
                Accessible.description: albumModel.filterActive ? L10n.texts.songFilterClear : ""
                Accessible.onPressAction: clicked()
                ToolTip.visible: hovered
                ToolTip.text: L10n.texts.songsFilter
                onClicked: menus.openFilterMenu(filterButton)
            }
        }

        AlbumGrid {
            Layout.fillWidth: true
            Layout.fillHeight: true
            albums: albumModel
            onOpened: row => AppServices.router.push(albumModel.locationOf(row))
        }
    }
}
