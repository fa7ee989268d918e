import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// One queue song as a card: the cover over the title, the album and the
// artist, each a link. The arrow keys move between the four (cover, title,
// album, artist); an arrow that would leave the card goes to the card's
// owner (`keyLeft`). The card takes the focus on its cover when the cover
// does something (`coverTap`), else on the artist.
FocusScope {
    id: card
    objectName: "songCard"
    required property SongCardModel song
    // Run when the cover is pressed; none: the title carries no marker.
    property var coverTap: null
    property bool playing: false
    // The texts' colours (the television page draws on a dark background in both themes).
    property color textColor: Theme.colors.onSurface
    property color secondaryColor: Theme.colors.onSurfaceVariant
    signal keyLeft(int key)

    readonly property real extent: song.measuredExtent

    // Arrows the focused part did not use would leave the card.
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Down || event.key === Qt.Key_Left
                || event.key === Qt.Key_Right) {
            card.keyLeft(event.key)
            event.accepted = true
        }
    }

    DiscLayout { id: shaper }
    implicitWidth: extent > 0 ? extent : 200
    implicitHeight: 320

    ColumnLayout {
        anchors.fill: parent
        spacing: 2

        Item {
            id: coverArea
            objectName: "songCardCoverArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            onHeightChanged: Qt.callLater(() => card.song.reportCoverHeight(coverArea.height))
            Component.onCompleted: Qt.callLater(() => card.song.reportCoverHeight(coverArea.height))

            AbstractButton {
                id: coverButton
                objectName: "songCardCover"
                visible: card.extent > 0
                focus: card.coverTap !== null
                readonly property bool enlarged: card.song.current && activeFocus
                readonly property real margin: enlarged ? 4 : 12
                anchors.centerIn: parent
                width: Math.max(0, Math.min(parent.width, parent.height) - 2 * margin)
                height: width
                Accessible.role: Accessible.Button
                Accessible.name: card.song.title
                Accessible.onPressAction: clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                KeyNavigation.down: titleLink
                onClicked: if (card.coverTap) card.coverTap()
                contentItem: Image {
                    source: coverButton.width > 0
                            ? shaper.shapedPicture(card.song.coverSource !== "" ? card.song.coverSource
                                                                                 : "qrc:/Vantelo/resources/app/app_icon.svg",
                                                   16 / coverButton.width)
                            : ""
                    sourceSize: Qt.size(coverButton.width, coverButton.height)
                    asynchronous: true
                }
                background: null
                Rectangle {
                    anchors.fill: parent
                    visible: coverButton.enlarged
                    radius: 16
                    color: "#66000000"
                    Icon {
                        anchors.centerIn: parent
                        name: card.playing ? "pause" : "play_arrow"
                        size: 64
                        color: "white"
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: card.extent > 0 ? card.extent : -1
            spacing: 4
            Icon {
                visible: card.song.current && card.coverTap !== null
                name: "graphic_eq"
                size: 16
                color: titleLink.activeFocus ? Theme.colors.primary : card.textColor
            }
            TextLink {
                id: titleLink
                objectName: "songCardTitle"
                Layout.fillWidth: true
                text: card.song.title
                color: card.textColor
                pixelSize: Theme.fontTitle
                KeyNavigation.up: coverButton.visible ? coverButton : null
                KeyNavigation.down: albumLink
                onClicked: card.song.openTitle()
            }
        }
        TextLink {
            id: albumLink
            objectName: "songCardAlbum"
            Layout.fillWidth: true
            Layout.maximumWidth: card.extent > 0 ? card.extent : -1
            text: card.song.album
            color: card.secondaryColor
            KeyNavigation.up: titleLink
            KeyNavigation.down: artistLink
            onClicked: card.song.openAlbum()
        }
        TextLink {
            id: artistLink
            objectName: "songCardArtist"
            Layout.fillWidth: true
            Layout.maximumWidth: card.extent > 0 ? card.extent : -1
            text: card.song.artist
            color: card.secondaryColor
            focus: card.coverTap === null
            KeyNavigation.up: albumLink
            onClicked: card.song.openArtist()
        }
    }
}
