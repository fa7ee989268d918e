import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The song column: header, progress with times, control row. Parts drop out
// from the top as the height limit shrinks.
ColumnLayout {
    id: column
    required property ControlBarModel bar
    required property VolumeTimeModel time
    property Component queuePanel: null
    property Component speedDialog: null
    property SongActionSheetOpener sheetOpener: null
    property real limit: Infinity
    spacing: 0
    SongTitleHeader {
        visible: column.limit >= 205
        Layout.fillWidth: true
        Layout.leftMargin: 32
        Layout.rightMargin: 32
        Layout.topMargin: 16
        Layout.bottomMargin: 16
        bar: column.bar
        speedDialog: column.speedDialog
        sheetOpener: column.sheetOpener
    }
    Item {
        objectName: "pageProgress"
        visible: column.limit >= 250
        Layout.fillWidth: true
        implicitHeight: progress.implicitHeight + times.implicitHeight + 10
        Slider {
            id: progress
            objectName: "pageProgressSlider"
            anchors { left: parent.left; right: parent.right; top: parent.top }
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            anchors.topMargin: 5
            from: 0
            to: Math.max(1, column.bar.duration)
            value: column.bar.position
            enabled: !column.bar.radio
            Accessible.name: L10n.texts.npProgress
            onPressedChanged: if (!pressed) column.bar.seekTo(value)
        }
        Label {
            id: times
            objectName: "pageProgressTimes"
            anchors { top: progress.bottom; horizontalCenter: parent.horizontalCenter }
            text: column.time.timeText
            textFormat: Text.PlainText
            color: Theme.colors.onSurface
            opacity: 0.5
        }
    }
    NowPlayingControlRow {
        Layout.fillWidth: true
        bar: column.bar
        queuePanel: column.queuePanel
    }
}
