import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// "duplicate_detection": the groups of an artist's duplicate songs, largest
// first; a group opened before reads in the accent colour. A tap (or Enter)
// opens the group's detail page.
AdaptivePageFrame {
    id: page
    objectName: "duplicateDetectionPage"
    property var route: ({})
    property var services: AppServices.songsPageServices
    property var router: AppServices.router
    readonly property alias groups: groupModel
    title: L10n.texts.routeDuplicates

    DuplicateDetectionModel {
        id: groupModel
        services: page.services
        router: page.router
        query: page.route.queryParameters ?? ({})
    }

    ListView {
        id: list
        objectName: "duplicateGroupList"
        anchors.fill: parent
        clip: true
        model: groupModel
        highlightMoveDuration: 0
        keyNavigationEnabled: true
        activeFocusOnTab: true
        focus: true
        ListKeys.enabled: true
        ListKeys.onActivated: index => groupModel.open(index)
        // A list to a screen reader (a plain view reads as a filler).
        Accessible.role: Accessible.List
        Accessible.name: page.title
        ScrollBar.vertical: AppScrollBar { viewName: page.title }

        delegate: ItemDelegate {
            id: row
            objectName: "duplicateGroupRow"
            required property int index
            required property string title
            required property var cover
            required property string badge
            required property bool visited
            width: ListView.view.width
            highlighted: ListView.isCurrentItem && list.activeFocus
            Accessible.name: title + " · " + badge
            Accessible.onPressAction: clicked()
            onClicked: {
                list.currentIndex = index
                list.forceActiveFocus()
                groupModel.open(index)
            }

            background: Rectangle {
                color: row.highlighted || row.hovered ? Theme.colors.surfaceContainerHighest : "transparent"
            }
            contentItem: RowLayout {
                spacing: Theme.spacingLarge
                CoverImage {
                    size: 40
                    radius: 5
                    cover: row.cover
                    keyedByCover: true
                }
                Label {
                    objectName: "duplicateGroupTitle"
                    Layout.fillWidth: true
                    text: row.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: row.visited ? Theme.colors.primary : Theme.colors.onSurface
                    font.pixelSize: Theme.fontBody
                }
                Rectangle {
                    objectName: "duplicateGroupBadge"
                    radius: 10
                    color: Theme.dark ? Theme.toolBadgeDark : Theme.toolBadgeLight
                    implicitWidth: Math.max(28, badgeText.implicitWidth + 14)
                    implicitHeight: badgeText.implicitHeight + 4
                    Label {
                        id: badgeText
                        objectName: "duplicateGroupCount"
                        anchors.centerIn: parent
                        text: row.badge
                        color: Theme.colors.onSurface
                        font.pixelSize: Theme.fontSmall
                    }
                }
            }
        }

        footer: Item {
            width: ListView.view.width
            height: list.count > 0 ? end.implicitHeight : 0
            LoadMoreFooter {
                id: end
                width: parent.width
                visible: list.count > 0
                withBottomInset: true
            }
        }

        BusyIndicator {
            objectName: "duplicateLoading"
            anchors.centerIn: parent
            visible: !groupModel.loaded
            running: visible
        }
        EmptyPlaceholder {
            anchors.fill: parent
            visible: groupModel.loaded && list.count === 0
        }
    }
}
