import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// "duplicate_detail": the copies of one song, best reasons first, each with
// the command that would delete its file (where the copies differ marked)
// and its actions; "Keep" deletes every other copy on the server.
AdaptivePageFrame {
    id: page
    objectName: "duplicateDetailPage"
    property var route: ({})
    property var services: AppServices.songsPageServices
    property var router: AppServices.router
    readonly property alias copies: detailModel
    title: L10n.texts.routeDuplicateDetail

    DuplicateDetailModel {
        id: detailModel
        services: page.services
        router: page.router
        query: page.route.queryParameters ?? ({})
    }

    ListView {
        id: list
        objectName: "duplicateDetailList"
        anchors.fill: parent
        clip: true
        model: detailModel
        spacing: Theme.spacing
        highlightMoveDuration: 0
        keyNavigationEnabled: true
        activeFocusOnTab: true
        focus: true
        ListKeys.enabled: true
        ListKeys.onActivated: index => detailModel.play(index)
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
                text: L10n.texts.duplicateDetailHint
                albumText: detailModel.albumText
            }
        }

        delegate: ToolSongCard {
            id: card
            objectName: "duplicateCopyCard"
            required property int index
            required property string heading
            required property string created
            required property var reasons
            required property bool hasCommand
            required property string commandBefore
            required property string commandMarked
            required property string commandAfter
            required property bool copied
            required property bool canDelete
            width: ListView.view.width - 2 * Theme.spacingLarge
            x: Theme.spacingLarge
            current: ListView.isCurrentItem && list.activeFocus
            title: heading
            time: created
            Accessible.name: heading
            Accessible.description: reasons.join(", ")

            Flow {
                Layout.fillWidth: true
                visible: card.reasons.length > 0
                spacing: Theme.spacing
                Repeater {
                    model: card.reasons
                    Row {
                        required property string modelData
                        spacing: 2
                        Icon {
                            name: "recommend"
                            size: Theme.iconSmall
                            color: Theme.colors.primary
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Label {
                            objectName: "duplicateReason"
                            text: modelData
                            color: Theme.colors.primary
                            font.pixelSize: Theme.fontSmall
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }
            ToolPathBox {
                objectName: "duplicateCommand"
                visible: card.hasCommand
                Layout.fillWidth: true
                before: card.commandBefore
                marked: card.commandMarked
                after: card.commandAfter
            }
            RowLayout {
                spacing: 0
                ToolActionButton {
                    objectName: "duplicateCopyButton"
                    visible: card.hasCommand
                    iconName: card.copied ? "check_circle" : "content_copy"
                    tint: card.copied ? Theme.colors.primary : Theme.colors.onSurfaceVariant
                    subject: card.heading
                    label: L10n.texts.songToolCopy
                    onClicked: detailModel.copyCommand(card.index)
                }
                ToolActionButton {
                    objectName: "duplicatePlayButton"
                    iconName: "play_arrow"
                    subject: card.heading
                    label: L10n.texts.songToolPlay
                    onClicked: detailModel.play(card.index)
                }
                ToolActionButton {
                    objectName: "duplicateAddButton"
                    iconName: "playlist_add"
                    subject: card.heading
                    label: L10n.texts.duplicateAddToPlaylist
                    onClicked: detailModel.addToPlaylist(card.index)
                }
                ToolActionButton {
                    objectName: "duplicateDeleteButton"
                    visible: card.canDelete
                    iconName: "delete"
                    subject: card.heading
                    label: L10n.texts.duplicateDeleteFiles
                    onClicked: detailModel.deleteFiles(card.index)
                }
                ToolActionButton {
                    objectName: "duplicateKeepButton"
                    visible: card.canDelete
                    iconName: "task_alt"
                    subject: card.heading
                    label: L10n.texts.duplicateKeepThis
                    onClicked: detailModel.keep(card.index)
                }
                ToolActionButton {
                    objectName: "duplicateDetailsButton"
                    iconName: "info"
                    subject: card.heading
                    label: L10n.texts.songToolDetails
                    onClicked: detailModel.openDetails(card.index)
                }
            }
        }

        footer: LoadMoreFooter {
            width: ListView.view.width
            visible: detailModel.loaded
            withBottomInset: true
        }
    }
}
