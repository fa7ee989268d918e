import QtQuick
import QtQuick.Controls
import Vantelo

// A song list's multi-select action bar for one list model (SongsPageModel or
// ArtistSongListModel): download, delete the local files, add to a playlist,
// then remove from the shown playlist on a playlist page and from the
// favourites elsewhere; the close button leaves multi-select mode.
SelectionActionBar {
    id: bar
    objectName: "songsSelectionBar"

    required property var pageModel
    readonly property var list: pageModel.list
    readonly property var selectionActions: pageModel.selectionActions

    visible: selectionActions !== null && list !== null && list.multiSelect
    onDone: list.toggleMultiSelect()

    Repeater {
        model: [
            { name: "songsSelectionDownload", icon: "download", text: L10n.texts.songMenuDownload,
              run: () => bar.selectionActions.downloadSelection() },
            { name: "songsSelectionDelete", icon: "delete", text: L10n.texts.songMenuDeleteFile,
              run: () => bar.selectionActions.deleteSelectionFiles() },
            { name: "songsSelectionAdd", icon: "playlist_add", text: L10n.texts.songsAddToPlaylist,
              run: () => bar.selectionActions.addSelectionToPlaylist() },
            bar.pageModel.removesFromPlaylist
                ? { name: "songsSelectionRemove", icon: "playlist_remove", text: L10n.texts.songsRemoveFromPlaylist,
                    run: () => bar.pageModel.removeSelection() }
                : { name: "songsSelectionRemove", icon: "heart_broken", text: L10n.texts.songsRemoveFromFavorites,
                    run: () => bar.pageModel.removeSelection() }
        ]
        ToolButton {
            required property var modelData
            objectName: modelData.name
            icon.source: "image://icon/" + modelData.icon
            icon.color: Theme.colors.onSurface
            Accessible.name: modelData.text
            Accessible.onPressAction: clicked()
            ToolTip.visible: hovered
            ToolTip.text: modelData.text
            onClicked: modelData.run()
        }
    }
}
