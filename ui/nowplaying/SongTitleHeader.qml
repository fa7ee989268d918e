import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// Title, artist and album of the current song with the like and more
// buttons; a radio station gets the sleep-timer and speed buttons instead.
// Pressing the title opens the song's information page.
RowLayout {
    id: header
    objectName: "songTitleHeader"
    required property ControlBarModel bar
    property Component speedDialog: null
    // With a running timer it asks whether to cancel it first.
    property SleepTimerRequest sleepRequest: SleepTimerRequest {}
    // Opens the current song's action sheet; none: no more button.
    property SongActionSheetOpener sheetOpener: null
    spacing: 8

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        MarqueeText {
            objectName: "songHeaderTitle"
            Layout.fillWidth: true
            Layout.preferredHeight: 30
            text: header.bar.headerTitle
            font.pixelSize: 20
            font.weight: Font.Bold
            color: Theme.colors.onSurface
            TapHandler { onTapped: header.bar.openSongInfoFromBar() }
            HoverHandler { cursorShape: header.bar.hasSong ? Qt.PointingHandCursor : Qt.ArrowCursor }
        }
        ArtistAlbumLinks {
            objectName: "songHeaderArtist"
            Layout.fillWidth: true
            namePrefix: "songHeaderArtist"
            links: header.bar.headerArtistLinks
            idleText: header.bar.headerArtistLine
            pixelSize: 16
            color: Theme.colors.onSurface
            opacity: 0.7
            onArtistPressed: header.bar.openArtist()
            onAlbumPressed: header.bar.openAlbum()
        }
    }
    AppIconButton {
        objectName: "headerLikeButton"
        visible: !header.bar.radio
        readonly property bool starred: AppServices.pageShell.nowPlaying.currentStarred
        iconName: starred ? "favorite" : "favorite_border"
        iconSize: 24
        boxSize: 40
        color: starred ? Theme.likedColor : Theme.colors.onSurface
        text: L10n.texts.npLike
        onClicked: header.bar.toggleStarQuietly()
    }
    AppIconButton {
        objectName: "headerMoreButton"
        visible: !header.bar.radio && header.sheetOpener !== null
        iconName: "more_vert"
        iconSize: 24
        boxSize: 40
        color: Theme.colors.onSurface
        text: L10n.texts.npMore
        onClicked: header.sheetOpener.openForCurrentSong()
    }
    AppIconButton {
        objectName: "headerSleepButton"
        visible: header.bar.radio
        iconName: "timer"
        iconSize: 24
        boxSize: 40
        text: L10n.texts.npSleepTimer
        onClicked: header.sleepRequest.open()
    }
    AppIconButton {
        objectName: "headerSpeedButton"
        visible: header.bar.radio && header.speedDialog !== null
        iconName: "speed"
        iconSize: 24
        boxSize: 40
        text: L10n.texts.npSpeed
        onClicked: AppServices.pageShell.panels.showAppDialog(header.speedDialog)
    }
}
