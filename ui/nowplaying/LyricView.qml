import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Vantelo

// The scrolling lyrics of the current song. The playing line is highlighted
// and scrolled to the centre by animation; after a seek the view moves there
// at once. Dragging offers the centred line with its start time and a play
// button. A menu opens the offset panel, a translation and other lyrics.
Item {
    id: view
    objectName: "lyricView"
    required property NowPlayingServices services
    property string main
    property string translation
    // The stored lyric style: sizes, the playing line's colour and the alignment.
    readonly property LyricViewStyleSource lyricStyle: LyricViewStyleSource { settings: AppSettings }
    property bool centred: lyricStyle.centred
    // The lines' colour (the television page draws on a dark background in both themes).
    property color textColor: Theme.colors.onSurface
    // A tap with the panel closed and a song playing (the page's mode switch).
    signal tapped()
    signal switchLyricsRequested()
    signal translateRequested()
    readonly property LyricViewModel lyrics: lyricModel

    LyricViewModel {
        id: lyricModel
        services: view.services
    }
    onMainChanged: lyricModel.setPair(main, translation)
    onTranslationChanged: lyricModel.setPair(main, translation)
    Component.onCompleted: lyricModel.setPair(main, translation)

    Connections {
        target: lyricModel
        function onJumped() { list.positionViewAtIndex(Math.max(0, lyricModel.currentIndex), ListView.Center) }
    }

    ListView {
        id: list
        objectName: "lyricLines"
        anchors.fill: parent
        model: lyricModel
        visible: !lyricModel.empty
        currentIndex: lyricModel.currentIndex
        highlightRangeMode: ListView.ApplyRange
        preferredHighlightBegin: height * view.lyricStyle.bias - 30
        preferredHighlightEnd: height * view.lyricStyle.bias + 30
        highlightMoveDuration: 300
        highlightFollowsCurrentItem: true
        topMargin: height / 2
        bottomMargin: height / 2
        spacing: view.lyricStyle.lineGap
        clip: true
        Accessible.role: Accessible.List
        Accessible.name: L10n.texts.nowPlayingTabLyrics
        readonly property int centreIndex: indexAt(width / 2, contentY + height / 2)

        // The edges fade through a layer effect, which the software renderer
        // would draw as nothing at all: there the lines keep hard edges.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: OpacityMask {
            maskSource: LinearGradient {
                width: list.width
                height: list.height
                gradient: Gradient {
                    GradientStop { position: 0.0; color: "transparent" }
                    GradientStop { position: 0.15; color: "white" }
                    GradientStop { position: 0.85; color: "white" }
                    GradientStop { position: 1.0; color: "transparent" }
                }
            }
        }

        delegate: Column {
            id: line
            required property int index
            required property string main
            required property string extra
            readonly property bool playing: index === lyricModel.currentIndex
            objectName: "lyricLine"
            width: ListView.view.width
            spacing: view.lyricStyle.translationGap
            Accessible.role: Accessible.StaticText
            Accessible.name: main
            Label {
                width: parent.width
                text: line.main
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: view.centred ? Text.AlignHCenter : Text.AlignLeft
                font.pixelSize: line.playing ? view.lyricStyle.currentSize : view.lyricStyle.otherSize
                font.weight: line.playing ? Font.Bold : Font.Normal
                color: !line.playing ? view.textColor
                                     : view.lyricStyle.hasCurrentColor ? view.lyricStyle.currentColor
                                                                       : Theme.colors.primary
                opacity: line.playing ? 1 : 0.6
            }
            Label {
                width: parent.width
                visible: line.extra !== ""
                text: line.extra
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: view.centred ? Text.AlignHCenter : Text.AlignLeft
                font.pixelSize: view.lyricStyle.translationSize
                color: view.textColor
                opacity: line.playing ? 0.9 : 0.5
            }
        }
        // A drag ends back on the playing line.
        onMovementEnded: returnTimer.restart()
        Timer { id: returnTimer; interval: 3000; onTriggered: list.positionViewAtIndex(Math.max(0, lyricModel.currentIndex), ListView.Center) }
        TapHandler { onTapped: lyricModel.adjusting ? lyricModel.adjusting = false : view.tapped() }
    }

    // The centred line while dragging: its start and a button to play from it.
    Row {
        objectName: "lyricDragLine"
        visible: list.moving && list.centreIndex >= 0
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        anchors.rightMargin: 8
        spacing: 4
        Label {
            objectName: "lyricDragTime"
            anchors.verticalCenter: parent.verticalCenter
            text: lyricModel.startText(list.centreIndex)
            textFormat: Text.PlainText
            color: view.textColor
        }
        AppIconButton {
            objectName: "lyricDragPlay"
            iconName: "play_arrow"
            iconSize: 20
            text: L10n.texts.playFromLyricLine
            onClicked: lyricModel.seekToLine(list.centreIndex)
        }
    }

    Label {
        objectName: "noLyrics"
        visible: lyricModel.empty
        anchors.centerIn: parent
        text: L10n.texts.noLyrics
        textFormat: Text.PlainText
        lineHeight: 1.6
        color: view.textColor
        opacity: 0.7
    }

    AppIconButton {
        id: menuButton
        objectName: "lyricMenuButton"
        anchors { top: parent.top; right: parent.right; margins: 8 }
        iconName: "more_vert"
        iconSize: 20
        text: L10n.texts.lyricsMenu
        onClicked: menu.open()
        ThemedMenu {
            id: menu
            objectName: "lyricMenu"
            y: menuButton.height
            title: L10n.texts.lyricsMenu
            MenuItem {
                objectName: "adjustLyricsItem"
                text: L10n.texts.adjustLyrics
                Accessible.onPressAction: triggered()
                onTriggered: lyricModel.adjusting = true
            }
            MenuItem {
                objectName: "translateLyricsItem"
                text: L10n.texts.generateTranslation
                enabled: lyricModel.translatable
                Accessible.onPressAction: triggered()
                onTriggered: view.translateRequested()
            }
            MenuItem {
                objectName: "switchLyricsItem"
                text: L10n.texts.switchLyrics
                Accessible.onPressAction: triggered()
                onTriggered: view.switchLyricsRequested()
            }
        }
    }

    // The offset panel: later, the offset, earlier, reset, save, close.
    Rectangle {
        objectName: "lyricAdjustPanel"
        visible: lyricModel.adjusting
        anchors { right: parent.right; verticalCenter: parent.verticalCenter; rightMargin: 8 }
        width: 56
        height: adjustColumn.implicitHeight + 16
        radius: Theme.cardRadius
        color: Qt.rgba(Theme.colors.inverseSurface.r, Theme.colors.inverseSurface.g, Theme.colors.inverseSurface.b, 0.65)
        Column {
            id: adjustColumn
            anchors.centerIn: parent
            spacing: 6
            AppIconButton {
                objectName: "lyricOffsetLater"
                anchors.horizontalCenter: parent.horizontalCenter
                iconName: "remove"
                color: Theme.colors.onInverseSurface
                text: L10n.texts.lyricsLater
                onClicked: lyricModel.stepOffset(-1)
            }
            Label {
                objectName: "lyricOffsetText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: lyricModel.offsetText
                textFormat: Text.PlainText
                color: Theme.colors.onInverseSurface
            }
            AppIconButton {
                objectName: "lyricOffsetEarlier"
                anchors.horizontalCenter: parent.horizontalCenter
                iconName: "add"
                color: Theme.colors.onInverseSurface
                text: L10n.texts.lyricsEarlier
                onClicked: lyricModel.stepOffset(1)
            }
            AppIconButton {
                objectName: "lyricOffsetReset"
                anchors.horizontalCenter: parent.horizontalCenter
                iconName: "replay"
                color: Theme.colors.onInverseSurface
                text: L10n.texts.lyricsOffsetReset
                onClicked: lyricModel.resetOffset()
            }
            AppIconButton {
                objectName: "lyricOffsetSave"
                anchors.horizontalCenter: parent.horizontalCenter
                iconName: "check"
                color: Theme.colors.onInverseSurface
                text: L10n.texts.lyricsOffsetSave
                onClicked: lyricModel.saveOffset()
            }
            AppIconButton {
                objectName: "lyricOffsetClose"
                anchors.horizontalCenter: parent.horizontalCenter
                iconName: "close"
                color: Theme.colors.onInverseSurface
                text: L10n.texts.close
                onClicked: lyricModel.closeAdjust()
            }
        }
    }
}
