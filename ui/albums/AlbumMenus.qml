import QtQuick
import QtQuick.Controls
import Vantelo

// The album page's filter menu with its choosers and its sort menu. Choosers
// appear in the shell's panel.
Item {
    id: host
    objectName: "albumMenus"

    required property AlbumGridModel grid
    property PanelController panels

    readonly property AlbumFilterMenu filterMenuModel: filterModel
    readonly property AlbumSortMenu sortMenuModel: sortModel

    function openFilterMenu(anchor) {
        filterModel.refresh()
        filterMenu.parent = anchor || host
        filterMenu.popup(0, anchor ? anchor.height : 0)
    }
    function openSortMenu(anchor) {
        sortModel.refresh()
        sortMenu.parent = anchor || host
        sortMenu.popup(0, anchor ? anchor.height : 0)
    }

    AlbumFilterMenu {
        id: filterModel
        grid: host.grid
        onSheetWanted: if (host.panels) host.panels.showAppDialog(chooser)
    }
    AlbumSortMenu {
        id: sortModel
        grid: host.grid
    }

    ListActionMenu {
        id: filterMenu
        objectName: "albumFilterMenu"
        title: L10n.texts.songsFilter
        entryName: "albumFilterEntry"
        entries: filterModel.entries
        onChosen: index => filterModel.chooseEntry(index)
    }

    ListActionMenu {
        id: sortMenu
        objectName: "albumSortMenu"
        title: L10n.texts.albumListSortMethod
        entryName: "albumSortEntry"
        entryOffset: 1
        entries: sortModel.entries
        onChosen: index => sortModel.chooseEntry(index)

        MenuItem {
            objectName: "albumSortHeader"
            enabled: false
            text: L10n.texts.albumSortHeader
            Accessible.name: text
        }
    }

    Component {
        id: chooser
        ChoiceListDialog {
            objectName: "albumFilterSheet"
            dialogTitle: filterModel.sheetTitle
            items: filterModel.sheetItems
            onSelected: index => {
                host.panels.closeTopRoute()
                filterModel.chooseSheetOption(index)
            }
        }
    }
}
