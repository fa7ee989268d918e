import QtQuick
import QtQuick.Layouts
import Vantelo

// One artist's songs, as the artist page shows them: the header bar (in TV
// mode "Play All" and "Shuffle Play" only), in multi-select mode the action
// bar for the selected songs, then the rows.
Item {
    id: view
    objectName: "artistSongList"

    property string artistId
    property var services: AppServices.songsPageServices
    readonly property var list: listModel.list
    readonly property alias model: listModel

    ArtistSongListModel {
        id: listModel
        services: view.services
        artistId: view.artistId
    }

    Connections {
        target: AppServices.pageShell.nowPlaying
        function onChanged() { listModel.refreshCurrentSong() }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SongListPlayHeader {
            Layout.fillWidth: true
            pageModel: listModel
            tvButtons: Tv.active && !(view.list && view.list.multiSelect)
        }

        SongSelectionBar {
            Layout.fillWidth: true
            Layout.preferredHeight: visible ? implicitHeight : 0
            pageModel: listModel
        }

        SongRows {
            Layout.fillWidth: true
            Layout.fillHeight: true
            pageModel: listModel
            Accessible.name: L10n.texts.songsList
        }
    }
}
