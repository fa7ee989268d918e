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
    property SongActionSheetOpener sheetOpener: null
    // The lyrics page; a plain box until one is given.
    property Component lyricsPage: null
    readonly property bool landscape: width > height
    readonly property bool wide: controller.wide
    readonly property bool shown: SharedUiState ? SharedUiState.nowPlayingPanelShown : true

    Component.onCompleted: Qt.callLater(controller.positionTabs)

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
                    NowPlayingDisc {
                        visible: left.withCover
                        controller: content.controller
                        bar: content.bar
                        shown: content.shown
                        Layout.fillWidth: true
                        Layout.preferredHeight: left.coverSize
                    }
                    NowPlayingSongColumn {
                        Layout.fillWidth: true
                        bar: content.bar
                        time: content.time
                        queuePanel: content.queuePanel
                        speedDialog: content.speedDialog
                        sheetOpener: content.sheetOpener
                        Layout.alignment: Qt.AlignVCenter
                        limit: !content.wide ? Infinity : left.withCover ? left.height - left.coverSize : left.height
                    }
                }
            }
            NowPlayingTabPages {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                controller: content.controller
                bar: content.bar
                lyricsPage: content.lyricsPage
                shown: content.shown
            }
        }
    }
    Component {
        id: portraitLayout
        ColumnLayout {
            spacing: 0
            NowPlayingTabPages {
                Layout.fillWidth: true
                Layout.fillHeight: true
                controller: content.controller
                bar: content.bar
                lyricsPage: content.lyricsPage
                shown: content.shown
            }
            NowPlayingSongColumn {
                Layout.fillWidth: true
                bar: content.bar
                time: content.time
                queuePanel: content.queuePanel
                speedDialog: content.speedDialog
                sheetOpener: content.sheetOpener
            }
        }
    }
}
