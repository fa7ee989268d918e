import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vantelo

// The bar above a song list's rows for one list model (SongsPageModel or
// ArtistSongListModel): the play button with the count, locate where the
// model offers it, multi-select and the play-mode switch; in multi-select
// mode "Select All" and "Finished"; in TV mode "Play All" and "Shuffle Play".
SongListHeaderBar {
    id: bar

    required property var pageModel
    // Whether the list offers the locate button (its press: locateRequested).
    property bool locatable: false
    property bool tvButtons: false
    readonly property var list: pageModel.list

    signal locateRequested()

    objectName: "songsHeaderBar"
    backgroundColor: Theme.colors.surfaceVariant
    // Texts readable on the bar in both themes, wherever the list is shown.
    Material.foreground: Theme.colors.onSurface
    multiSelect: list ? list.multiSelect : false

    playAllBar: bar.tvButtons ? tvBar : playBar

    Component {
        id: playBar
        RowLayout {
            Button {
                objectName: "songsPlayAll"
                text: bar.pageModel.playAllText
                flat: true
                icon.source: "image://icon/play_arrow"
                icon.color: Theme.colors.onSurface
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: bar.pageModel.playAll()
            }
            Item { Layout.fillWidth: true }
            ToolButton {
                objectName: "songsLocateButton"
                visible: bar.locatable && bar.pageModel.locateOffered
                icon.source: "image://icon/my_location"
                icon.color: Theme.colors.onSurface
                Accessible.name: L10n.texts.songsLocate
                Accessible.onPressAction: clicked()
                ToolTip.visible: hovered
                ToolTip.text: L10n.texts.songsLocate
                onClicked: bar.locateRequested()
            }
            ToolButton {
                objectName: "songsMultiSelectButton"
                icon.source: "image://icon/check_circle"
                icon.color: Theme.colors.onSurface
                Accessible.name: L10n.texts.songsMultiSelect
                Accessible.onPressAction: clicked()
                ToolTip.visible: hovered
                ToolTip.text: L10n.texts.songsMultiSelect
                onClicked: bar.list.toggleMultiSelect()
            }
            ToolButton {
                objectName: "songsPlayModeButton"
                icon.source: bar.pageModel.shuffle ? "image://icon/shuffle" : "image://icon/repeat"
                icon.color: Theme.colors.onSurface
                Accessible.name: L10n.texts.songsPlayMode
                Accessible.description: bar.pageModel.playAllText
                Accessible.onPressAction: clicked()
                ToolTip.visible: hovered
                ToolTip.text: L10n.texts.songsPlayMode
                onClicked: bar.pageModel.togglePlayMode()
            }
        }
    }

    Component {
        id: tvBar
        RowLayout {
            Button {
                objectName: "songsTvPlayAll"
                text: L10n.texts.songsPlayAll
                Layout.fillWidth: true
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: bar.pageModel.playArtistSongs(false)
            }
            Button {
                objectName: "songsTvShufflePlay"
                text: L10n.texts.songsShufflePlay
                Layout.fillWidth: true
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: bar.pageModel.playArtistSongs(true)
            }
        }
    }

    multiSelectBar: RowLayout {
        CheckBox {
            objectName: "songsSelectAll"
            text: L10n.texts.songsSelectAll
            checked: bar.list ? bar.list.allSelected : false
            Accessible.name: text
            Accessible.onPressAction: toggled()
            onToggled: bar.list.toggleSelectAll()
        }
        Item { Layout.fillWidth: true }
        Button {
            objectName: "songsSelectDone"
            text: L10n.texts.songsSelectDone
            flat: true
            Material.foreground: Theme.colors.primary
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: bar.list.toggleMultiSelect()
        }
    }
}
