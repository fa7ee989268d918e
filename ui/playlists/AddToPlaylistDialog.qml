import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// Puts songs into the favourites or a playlist in one press; the model closes
// it through `closeWanted`.
DialogFrame {
    id: dialog
    objectName: "addToPlaylistDialog"
    required property AddToPlaylistModel addition

    accessibleName: addition?.titleText ?? ""
    Component.onCompleted: addition?.load()

    Connections {
        target: dialog.addition
        function onCloseWanted() { AppServices.pageShell.panels.closeTopRoute() }
    }

    title: RowLayout {
        spacing: 8
        Label {
            text: dialog.addition?.titleText ?? ""
            font.bold: true
            color: Theme.colors.onSurface
            leftPadding: 16
            Layout.fillWidth: true
            Accessible.name: text
        }
        Button {
            objectName: "createPlaylistButton"
            flat: true
            text: dialog.addition?.createText ?? ""
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: dialog.addition.createPlaylist()
            Layout.rightMargin: 8
        }
    }

    body: ColumnLayout {
        spacing: 0
        ListView {
            id: list
            objectName: "playlistTargets"
            clip: true
            model: dialog.addition
            focus: true
            keyNavigationEnabled: true
            highlightMoveDuration: 0
            Accessible.name: dialog.addition?.titleText ?? ""
            Layout.fillWidth: true
            Layout.fillHeight: true
            delegate: ItemDelegate {
                id: row
                objectName: "playlistTarget"
                required property int index
                required property string title
                required property string subtitle
                required property bool favourites
                width: ListView.view.width
                text: title
                leftPadding: 16
                rightPadding: 16
                Accessible.name: title
                Accessible.description: subtitle
                Accessible.onPressAction: clicked()
                onClicked: dialog.addition.choose(index)
                Keys.onReturnPressed: clicked()
                contentItem: RowLayout {
                    spacing: 12
                    Icon {
                        name: row.favourites ? "favorite" : "queue_music"
                        color: row.favourites ? Theme.colors.primary : Theme.colors.onSurface
                    }
                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true
                        Label {
                            objectName: "playlistTargetTitle"
                            text: row.title
                            textFormat: Text.PlainText
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            color: Theme.colors.onSurface
                            Layout.fillWidth: true
                        }
                        Label {
                            objectName: "playlistTargetCount"
                            text: row.subtitle
                            opacity: 0.7
                            color: Theme.colors.onSurface
                            Layout.fillWidth: true
                        }
                    }
                }
            }
        }
        ItemDelegate {
            id: skip
            objectName: "skipDuplicatesRow"
            text: dialog.addition?.skipDuplicatesText ?? ""
            leftPadding: 16
            Layout.fillWidth: true
            Accessible.role: Accessible.CheckBox
            Accessible.checkable: true
            Accessible.checked: dialog.addition?.skipDuplicates ?? false
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: dialog.addition.skipDuplicates = !dialog.addition.skipDuplicates
            contentItem: RowLayout {
                spacing: 12
                Icon {
                    objectName: "skipDuplicatesCheck"
                    name: dialog.addition?.skipDuplicates ? "check_circle" : "radio_button_unchecked"
                    color: Theme.colors.primary
                }
                Label {
                    text: skip.text
                    color: Theme.colors.onSurface
                    Layout.fillWidth: true
                }
            }
        }
    }
}
