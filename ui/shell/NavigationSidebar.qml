import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The desktop frame: a resizable sidebar with the home page, the library and
// personal sections and the playlists, beside the routed page. Slots:
// `sidebarTop` (search field), `sidebarBottom` (background tasks),
// `controlBar` (pinned under the page), `nowPlayingPanel` and
// `servicePicker` (over everything, the picker while no library exists).
Item {
    id: frame
    objectName: "navigationSidebar"
    required property SidebarModel model
    default property alias page: pageArea.data
    property Component sidebarTop: null
    property Component sidebarBottom: null
    property Component controlBar: null
    property Component nowPlayingPanel: null
    property Component servicePicker: null
    property bool noLibrary: false
    // The sidebar is hidden when the window is narrower than this.
    readonly property int collapseWidth: 556

    SplitView {
        anchors.fill: parent
        orientation: Qt.Horizontal

        Rectangle {
            id: sidebar
            objectName: "sidebar"
            visible: frame.width >= frame.collapseWidth
            SplitView.minimumWidth: 210
            SplitView.maximumWidth: 400
            SplitView.preferredWidth: 220
            color: Theme.colors.surfaceContainerLow

            ColumnLayout {
                anchors.fill: parent
                spacing: 0
                Loader {
                    Layout.fillWidth: true
                    active: frame.sidebarTop !== null
                    sourceComponent: frame.sidebarTop
                }
                ListView {
                    id: list
                    objectName: "sidebarList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    model: frame.model
                    highlightMoveDuration: 0
                    keyNavigationEnabled: true
                    Accessible.name: L10n.texts.sidebarLibrary
                    ScrollBar.vertical: AppScrollBar { viewName: L10n.texts.sidebarLibrary }
                    delegate: ItemDelegate {
                        id: row
                        objectName: "sidebarEntry"
                        required property string label
                        required property string iconName
                        required property int flatIndex
                        required property bool sectionTitle
                        required property bool header
                        required property bool playlist
                        required property bool badge
                        readonly property bool selected: flatIndex === frame.model.selectedIndex
                                                         && frame.model.selectedIndex !== 1
                        width: ListView.view.width
                        height: 36
                        text: label
                        enabled: !sectionTitle && !header
                        highlighted: selected
                        hoverEnabled: true
                        Accessible.name: label
                        Accessible.onPressAction: clicked()
                        onClicked: frame.model.activate(flatIndex)
                        background: Rectangle {
                            radius: Theme.cardRadius
                            anchors.fill: parent
                            anchors.margins: 2
                            color: row.selected ? Theme.colors.primary
                                 : row.hovered ? Theme.colors.surfaceContainerHighest : "transparent"
                        }
                        contentItem: RowLayout {
                            spacing: Theme.spacing
                            Icon {
                                visible: row.iconName !== ""
                                name: row.iconName
                                size: 18
                                color: row.selected ? Theme.colors.onPrimary : Theme.colors.onSurfaceVariant
                            }
                            Label {
                                Layout.fillWidth: true
                                leftPadding: row.playlist ? Theme.spacing : 0
                                text: row.label
                                elide: Text.ElideRight
                                font.bold: row.header
                                color: row.sectionTitle ? Theme.mutedText
                                     : row.selected ? Theme.colors.onPrimary : Theme.colors.onSurface
                            }
                            Rectangle {
                                objectName: "downloadBadge"
                                visible: row.badge && frame.model.downloadBadge !== ""
                                width: 24
                                height: 24
                                radius: 12
                                color: Qt.rgba(Theme.colors.secondary.r, Theme.colors.secondary.g,
                                               Theme.colors.secondary.b, 0.5)
                                Label {
                                    anchors.centerIn: parent
                                    text: frame.model.downloadBadge
                                    font.pixelSize: Theme.fontSmall
                                    color: Theme.colors.onSurface
                                }
                            }
                        }
                    }
                }
                Loader {
                    Layout.fillWidth: true
                    active: frame.sidebarBottom !== null
                    sourceComponent: frame.sidebarBottom
                }
            }
        }

        Item {
            id: main
            SplitView.fillWidth: true
            Item { id: pageArea; anchors.fill: parent }
            Loader {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                active: frame.controlBar !== null
                sourceComponent: frame.controlBar
            }
        }
    }

    // Made when first opened and kept from then on: the panel slides itself
    // in and out, and the first frame has no page below the window to build.
    Loader {
        id: nowPlayingLoader
        objectName: "nowPlayingPanelLoader"
        readonly property bool asked: SharedUiState !== null && SharedUiState.nowPlayingPanelShown
        // Latched by the request, not by the load: writing it from onLoaded
        // re-entered the binding of `active` while it was being set.
        property bool opened: false
        onAskedChanged: if (asked) opened = true
        Component.onCompleted: if (asked) opened = true
        anchors.fill: parent
        active: frame.nowPlayingPanel !== null && (opened || asked)
        sourceComponent: frame.nowPlayingPanel
    }
    Loader {
        anchors.fill: parent
        active: frame.noLibrary && frame.servicePicker !== null
        sourceComponent: frame.servicePicker
    }
}
