import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The page's content over its background: the tab pages (suggestions, the
// turning cover, the lyrics; without the cover tab in the wide layout) and
// the song column (header, progress, control row). Landscape puts the song
// column with the cover on the left half and the tabs on the right.
Item {
    id: content
    objectName: "nowPlayingContent"
    required property NowPlayingController controller
    required property ControlBarModel bar
    required property VolumeTimeModel time
    property Component queuePanel: null
    property Component speedDialog: null
    // The lyrics page; a plain box until one is given.
    property Component lyricsPage: null
    readonly property bool landscape: width > height
    readonly property bool wide: controller.wide
    readonly property bool shown: SharedUiState ? SharedUiState.nowPlayingPanelShown : true

    Component.onCompleted: Qt.callLater(controller.positionTabs)

    component Disc: RotatingDiscCover {
        source: content.bar.cover
        circle: content.controller.circleCovers
        motion: content.controller.discMotion
        shown: content.shown
    }

    component SongColumn: ColumnLayout {
        id: column
        // Parts drop out from the top as the height limit shrinks.
        property real limit: Infinity
        spacing: 0
        SongTitleHeader {
            visible: column.limit >= 205
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            Layout.topMargin: 16
            Layout.bottomMargin: 16
            bar: content.bar
            speedDialog: content.speedDialog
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
                to: Math.max(1, content.bar.duration)
                value: content.bar.position
                enabled: !content.bar.radio
                Accessible.name: L10n.texts.npProgress
                onPressedChanged: if (!pressed) content.bar.seekTo(value)
            }
            Label {
                id: times
                objectName: "pageProgressTimes"
                anchors { top: progress.bottom; horizontalCenter: parent.horizontalCenter }
                text: content.time.timeText
                textFormat: Text.PlainText
                color: Theme.colors.onSurface
                opacity: 0.5
            }
        }
        NowPlayingControlRow {
            Layout.fillWidth: true
            bar: content.bar
            queuePanel: content.queuePanel
        }
    }

    // The wide layout has no cover tab: its second tab is the lyrics.
    component TabPages: StackLayout {
        currentIndex: content.wide && content.controller.tabIndex === 1 ? 2 : content.controller.tabIndex
        EmptyPlaceholder {
            objectName: "suggestionsTab"
            text: L10n.texts.nowPlayingTabRecommend
            icon: "recommend"
        }
        Loader {
            active: !content.wide
            sourceComponent: Disc { objectName: "coverTabDisc" }
        }
        Loader {
            objectName: "lyricsTab"
            active: content.lyricsPage !== null
            sourceComponent: content.lyricsPage
        }
    }

    Loader {
        anchors.fill: parent
        anchors.topMargin: 56
        sourceComponent: content.landscape ? landscapeLayout : portraitLayout
    }

    Component {
        id: landscapeLayout
        RowLayout {
            spacing: 0
            Item {
                id: left
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                readonly property real coverSize: Math.max(height - 290, 280)
                readonly property bool withCover: content.wide && height - coverSize > 116
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 0
                    Disc {
                        visible: left.withCover
                        Layout.fillWidth: true
                        Layout.preferredHeight: left.coverSize
                    }
                    SongColumn {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignVCenter
                        limit: !content.wide ? Infinity : left.withCover ? left.height - left.coverSize : left.height
                    }
                }
            }
            TabPages {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
            }
        }
    }
    Component {
        id: portraitLayout
        ColumnLayout {
            spacing: 0
            TabPages {
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
            SongColumn { Layout.fillWidth: true }
        }
    }
}
