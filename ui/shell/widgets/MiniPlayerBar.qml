import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The whole window in mini mode: the cover (back to the normal window), the
// song (the playback controls while the pointer is over it), the favourite
// and the close button.
Rectangle {
    id: miniBar
    objectName: "miniPlayerBar"
    required property ControlBarModel bar
    required property NowPlayingInfoModel info
    // The window-mode holder: `leaveMiniWindow()`, `closeWindow()`.
    required property var windowMode
    property bool hovered: titleHover.hovered
    color: Theme.colors.surface

    RowLayout {
        anchors.fill: parent
        anchors.rightMargin: 4
        spacing: 0
        Item { implicitWidth: 8 }
        AbstractButton {
            id: coverButton
            objectName: "miniCover"
            implicitWidth: 36
            implicitHeight: 36
            focusPolicy: Qt.StrongFocus
            text: L10n.texts.miniWindowLeave
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: clicked()
            Keys.onReturnPressed: clicked()
            onClicked: miniBar.windowMode?.leaveMiniWindow()
            contentItem: Rectangle {
                radius: 4
                color: miniBar.bar.cover !== "" ? "transparent" : "#9E9E9E"
                border.width: coverButton.visualFocus ? 2 : 0
                border.color: Theme.colors.primary
                AppImage {
                    anchors.fill: parent
                    borderRadius: 4
                    source: miniBar.bar.cover !== "" ? miniBar.bar.cover : "qrc:/Vantelo/resources/app/app_icon.svg"
                }
            }
        }
        Item {
            id: titleArea
            objectName: "miniTitleArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 6
            Layout.rightMargin: 6
            HoverHandler { id: titleHover }
            Loader {
                anchors.fill: parent
                sourceComponent: miniBar.hovered ? controlsComponent : infoComponent
            }
            Component {
                id: controlsComponent
                CompactPlaybackControls { bar: miniBar.bar }
            }
            Component {
                id: infoComponent
                NowPlayingInfo { info: miniBar.info; compact: true }
            }
        }
        AppIconButton {
            objectName: "miniFavorite"
            readonly property bool starred: AppServices.pageShell.nowPlaying.currentStarred
            iconName: starred ? "favorite" : "favorite_border"
            color: "#F44336"
            enabled: AppServices.pageShell.nowPlaying.hasSong
            text: L10n.texts.npLike
            onClicked: miniBar.bar.toggleStar(starred)
        }
        AppIconButton {
            objectName: "miniClose"
            iconName: "close"
            text: L10n.texts.close
            onClicked: miniBar.windowMode?.closeWindow()
        }
    }
}
