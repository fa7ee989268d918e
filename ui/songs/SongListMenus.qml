import QtQuick
import QtQuick.Controls
import Vantelo

// The filter menu, the "More" menu and the sheets and dialogs behind them,
// for one song list page. The page calls openFilterPanel() and
// openListMenu(); sheets and dialogs appear in the shell's panel. What the
// page itself does (its album's favourite) comes out as a signal.
Item {
    id: host
    objectName: "songListMenus"

    required property var filterPanel
    required property var listMenu
    required property PanelController panels
    property bool multiSelect: false

    signal favoriteToggleWanted(bool starred)

    function openFilterPanel() {
        filterPanel.refresh()
        filterMenu.popup()
    }

    // In multi-select mode the menu stays shut.
    function openListMenu() {
        if (multiSelect)
            return
        listMenu.refresh()
        moreMenu.popup()
    }

    ListActionMenu {
        id: moreMenu
        objectName: "songListMoreMenu"
        title: L10n.texts.songsMore
        entryName: "songListMenuEntry"
        entryOffset: 2
        entries: host.listMenu.entries
        onChosen: index => host.listMenu.chooseEntry(index)

        MenuItem {
            objectName: "songListMenuHead"
            enabled: host.listMenu.headRefreshes
            text: host.listMenu.headTitle
            Accessible.name: text
            Accessible.description: host.listMenu.headSubtitle
            Accessible.onPressAction: triggered()
            onTriggered: host.listMenu.chooseHead()
            contentItem: Column {
                Label {
                    text: host.listMenu.headTitle
                    textFormat: Text.PlainText
                    font.bold: true
                    elide: Text.ElideRight
                    width: parent.width
                    color: Theme.colors.onSurface
                }
                Row {
                    spacing: 4
                    Icon {
                        visible: host.listMenu.headRefreshes
                        name: "refresh"
                        size: 16
                        color: Theme.colors.onSurfaceVariant
                    }
                    Label {
                        text: host.listMenu.headSubtitle
                        textFormat: Text.PlainText
                        color: Theme.colors.onSurfaceVariant
                    }
                }
            }
        }
        MenuSeparator {}
    }

    Component {
        id: listSheet
        ChoiceListDialog {
            objectName: "songListSheet"
            dialogTitle: host.listMenu.sheetTitle
            items: host.listMenu.sheetItems
            onSelected: index => {
                host.panels.closeTopRoute()
                host.listMenu.chooseSheetOption(index)
            }
        }
    }

    Component {
        id: deleteFilesDialog
        DeleteLocalFilesDialog {
            deletion: host.pendingDeletion
        }
    }
    property var pendingDeletion: null

    Component {
        id: deletePlaylistDialog
        ConfirmDialog {
            objectName: "deletePlaylistDialog"
            type: "info"
            title: L10n.texts.exitTitle
            message: host.listMenu.deletePlaylistMessage
            confirmLabel: L10n.texts.deleteLocalFileConfirm
            cancelLabel: L10n.texts.cancel
            onConfirmed: {
                host.panels.closeTopRoute(true)
                host.listMenu.confirmDeletePlaylist()
            }
            onCancelled: host.panels.closeTopRoute(false)
        }
    }

    Connections {
        target: host.listMenu
        function onSheetWanted() { host.panels.showAppDialog(listSheet) }
        function onDeleteFilesWanted(deletion) {
            host.pendingDeletion = deletion
            host.panels.showAppDialog(deleteFilesDialog, true, true)
        }
        function onDeletePlaylistConfirmWanted() { host.panels.showAppDialog(deletePlaylistDialog, true, true) }
        function onPlaylistDeleted() { AppServices.router.pop() }
        function onEditPlaylistWanted(args) { AppServices.router.push("/playlists/edit", args) }
        function onFavoriteToggleWanted(starred) { host.favoriteToggleWanted(starred) }
    }

    ListActionMenu {
        id: filterMenu
        objectName: "songFilterMenu"
        title: L10n.texts.songsFilter
        entryName: "songFilterEntry"
        entries: host.filterPanel.entries
        onChosen: index => host.filterPanel.chooseEntry(index)
    }

    Component {
        id: filterSheet
        ChoiceListDialog {
            objectName: "songFilterSheet"
            dialogTitle: host.filterPanel.sheetTitle
            items: host.filterPanel.sheetItems
            onSelected: index => {
                host.panels.closeTopRoute()
                host.filterPanel.chooseSheetOption(index)
            }
        }
    }

    Connections {
        target: host.filterPanel
        function onSheetWanted() { host.panels.showAppDialog(filterSheet) }
    }
}
