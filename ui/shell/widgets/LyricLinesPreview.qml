import QtQuick
import QtQuick.Controls
import Vantelo

// Lyric lines held at one position and drawn in the stored lyric style: the
// playing line (`current`) at the style's larger size in its colour (the
// view's `accent` when none is chosen) and at its height bias, the others at
// their size, each with its translation below.
ListView {
    id: preview
    objectName: "lyricLinesPreview"
    // {main, extra} maps.
    property var lines: []
    property int current: -1
    property LyricViewStyleSource lyricStyle: LyricViewStyleSource { settings: AppSettings }
    property color accent: Theme.colors.primary
    property color textColor: Theme.colors.onSurface
    property color translationColor: Theme.colors.onSurfaceVariant

    clip: true
    interactive: false
    model: lines
    currentIndex: current
    spacing: lyricStyle.lineGap
    highlightRangeMode: ListView.ApplyRange
    preferredHighlightBegin: height * lyricStyle.bias - 20
    preferredHighlightEnd: height * lyricStyle.bias + 20
    highlightMoveDuration: 300
    Accessible.role: Accessible.List

    delegate: Column {
        id: line
        required property int index
        required property var modelData
        readonly property bool isCurrent: index === preview.current
        width: preview.width
        spacing: preview.lyricStyle.translationGap
        Accessible.role: Accessible.StaticText
        Accessible.name: modelData.main
        Label {
            objectName: "lyricsPreviewLine"
            width: parent.width
            text: line.modelData.main
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: preview.lyricStyle.centred ? Text.AlignHCenter : Text.AlignLeft
            font.pixelSize: line.isCurrent ? preview.lyricStyle.currentSize : preview.lyricStyle.otherSize
            font.weight: line.isCurrent ? Font.Bold : Font.Normal
            color: !line.isCurrent ? preview.textColor
                                   : preview.lyricStyle.hasCurrentColor ? preview.lyricStyle.currentColor
                                                                        : preview.accent
        }
        Label {
            objectName: "lyricsPreviewTranslation"
            width: parent.width
            visible: text !== ""
            text: line.modelData.extra
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: preview.lyricStyle.centred ? Text.AlignHCenter : Text.AlignLeft
            font.pixelSize: preview.lyricStyle.translationSize
            font.weight: Font.Normal
            color: preview.translationColor
        }
    }
}
