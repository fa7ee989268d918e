import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// "unorganized_detail": the artist's songs whose files lie at an unusual
// folder depth, each with its path to copy, play and open.
AdaptivePageFrame {
    id: page
    objectName: "unorganizedSongsPage"
    property var route: ({})
    property var services: AppServices.songsPageServices
    property var router: AppServices.router
    readonly property alias songs: songModel
    title: L10n.texts.routeUnorganized

    UnorganizedSongsModel {
        id: songModel
        services: page.services
        router: page.router
        query: page.route.queryParameters ?? ({})
    }

    ListView {
        id: list
        objectName: "unorganizedSongList"
        anchors.fill: parent
        clip: true
        model: songModel
        spacing: Theme.spacing
        highlightMoveDuration: 0
        keyNavigationEnabled: true
        activeFocusOnTab: true
        focus: true
        ListKeys.enabled: true
        ListKeys.onActivated: index => songModel.play(index)
        // A list to a screen reader (a plain view reads as a filler).
        Accessible.role: Accessible.List
        Accessible.name: page.title
        ScrollBar.vertical: AppScrollBar { viewName: page.title }

        header: Item {
            width: ListView.view.width
            height: hint.implicitHeight + 2 * Theme.spacingLarge
            ToolHintBox {
                id: hint
                x: Theme.spacingLarge
                y: Theme.spacingLarge
                width: parent.width - 2 * Theme.spacingLarge
                text: L10n.texts.unorganizedSongsHint
            }
        }

        delegate: ToolSongCard {
            id: card
            objectName: "unorganizedSongCard"
            required property int index
            required property string heading
            required property string created
            required property string path
            required property bool hasPath
            width: ListView.view.width - 2 * Theme.spacingLarge
            x: Theme.spacingLarge
            current: ListView.isCurrentItem && list.activeFocus
            title: heading
            time: created
            Accessible.name: heading

            ToolPathBox {
                visible: card.hasPath
                Layout.fillWidth: true
                objectName: "unorganizedPath"
                before: card.path
            }
            RowLayout {
                spacing: 0
                ToolActionButton {
                    objectName: "unorganizedCopyButton"
                    visible: card.hasPath
                    iconName: "content_copy"
                    subject: card.heading
                    label: L10n.texts.songToolCopy
                    onClicked: songModel.copyPath(card.index)
                }
                ToolActionButton {
                    objectName: "unorganizedPlayButton"
                    iconName: "play_arrow"
                    subject: card.heading
                    label: L10n.texts.songToolPlay
                    onClicked: songModel.play(card.index)
                }
                ToolActionButton {
                    objectName: "unorganizedDetailsButton"
                    iconName: "info"
                    subject: card.heading
                    label: L10n.texts.songToolDetails
                    onClicked: songModel.openDetails(card.index)
                }
            }
        }

        footer: LoadMoreFooter {
            width: ListView.view.width
            visible: songModel.loaded
            withBottomInset: true
        }

        BusyIndicator {
            objectName: "unorganizedLoading"
            anchors.centerIn: parent
            visible: !songModel.loaded
            running: visible
        }
    }
}
