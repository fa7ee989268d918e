import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The song's title over its artist and album (or the idle line), shown in
// the bar while the pointer is over its info area. Pressing the title shows
// the now-playing page, or closes it and opens the song's information;
// the artist and the album open their pages.
ColumnLayout {
    id: column
    required property ControlBarModel bar
    spacing: 2

    Label {
        id: title
        objectName: "barTitle"
        Layout.fillWidth: true
        text: column.bar.title
        textFormat: Text.PlainText
        font.bold: true
        elide: Text.ElideRight
        color: Theme.colors.onSurface
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: column.bar.openSongInfoFromBar()
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: column.bar.openSongInfoFromBar() }
    }
    ArtistAlbumLinks {
        objectName: "barSubtitle"
        Layout.fillWidth: true
        namePrefix: "barSubtitle"
        links: column.bar.subtitleLinks
        idleText: column.bar.subtitle
        onArtistPressed: column.bar.openArtist()
        onAlbumPressed: column.bar.openAlbum()
    }
}
