import QtQuick
import QtQuick.Controls
import Vantelo

// The lyric strip of the menu-bar item: the scrolling line, or while hovered
// the playback buttons, and the application button at the right end. Every
// position comes from `strip`; dragging the line moves the window.
Rectangle {
    id: root
    required property StatusBarControlStrip strip
    readonly property MarqueeView lyric: strip.lyricView
    color: Theme.colors.surfaceContainerHighest

    HoverHandler {
        onHoveredChanged: hovered ? root.strip.hoverEntered() : root.strip.hoverExited()
    }

    Item {
        id: lyricArea
        objectName: "stripLyric"
        visible: root.strip.lyricViewVisible
        x: root.strip.lyricFrame.x
        y: root.strip.lyricFrame.y
        width: root.strip.lyricFrame.width
        height: root.strip.lyricFrame.height
        clip: true
        Accessible.role: Accessible.StaticText
        Accessible.name: root.lyric.text

        Label {
            id: lyricLabel
            objectName: "stripLyricText"
            // Wider than the area when the line overflows; the view scrolls it.
            x: -root.lyric.offset
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: 3
            text: root.lyric.text
            textFormat: Text.PlainText
            color: Theme.colors.onSurface
            font.pixelSize: Theme.fontSmall
            Accessible.ignored: true
            Component.onCompleted: {
                root.lyric.font = font
                root.lyric.viewWidth = Qt.binding(() => lyricArea.width)
            }
        }
        DragHandler {
            target: null
            onActiveChanged: if (active) root.strip.startMove()
        }
    }

    Repeater {
        model: root.strip.controlButtons
        AppIconButton {
            required property var modelData
            objectName: "stripButton_" + modelData.name
            x: modelData.frame.x
            y: modelData.frame.y
            width: modelData.frame.width
            height: modelData.frame.height
            boxSize: modelData.frame.height
            iconSize: Theme.iconSmall
            iconName: modelData.icon
            text: modelData.label
            focusPolicy: Qt.NoFocus
            onClicked: root.strip.sendControl(modelData.name)
        }
    }

    AppIconButton {
        objectName: "stripAppButton"
        x: root.strip.appButtonFrame.x
        y: root.strip.appButtonFrame.y
        width: root.strip.appButtonFrame.width
        height: root.strip.appButtonFrame.height
        boxSize: root.strip.appButtonFrame.height
        iconSize: Theme.iconSmall
        iconName: "music_note"
        text: root.strip.appButtonLabel
        focusPolicy: Qt.NoFocus
        onClicked: root.strip.appButtonClicked()
    }
}
