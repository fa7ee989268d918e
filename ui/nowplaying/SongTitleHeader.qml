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
    property Component sleepDialog: Component { SleepTimerDialog {} }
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
        Label {
            objectName: "songHeaderArtist"
            Layout.fillWidth: true
            text: header.bar.headerArtistLine
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 16
            color: Theme.colors.onSurface
            opacity: 0.7
            Accessible.name: text
        }
    }
    AppIconButton {
        objectName: "headerLikeButton"
        visible: !header.bar.radio
        readonly property bool starred: pageShell.nowPlaying.currentStarred
        iconName: starred ? "favorite" : "favorite_border"
        iconSize: 24
        boxSize: 40
        color: starred ? Theme.likedColor : Theme.colors.onSurface
        text: L10n.texts.npLike
        onClicked: if (header.bar.hasSong) header.bar.toggleStar(starred)
    }
    AppIconButton {
        objectName: "headerSleepButton"
        visible: header.bar.radio
        iconName: "timer"
        iconSize: 24
        boxSize: 40
        text: L10n.texts.npSleepTimer
        onClicked: pageShell.sleepTimer.showSleepTimerDialog(header.sleepDialog)
    }
    AppIconButton {
        objectName: "headerSpeedButton"
        visible: header.bar.radio && header.speedDialog !== null
        iconName: "speed"
        iconSize: 24
        boxSize: 40
        text: L10n.texts.npSpeed
        onClicked: pageShell.panels.showAppDialog(header.speedDialog)
    }
}
