import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The "playlistsEdit" route: the name, where the server keeps them the public
// switch and the comment, and the create or save button.
AdaptivePageFrame {
    id: page
    objectName: "playlistEditPage"
    property var route: ({})
    readonly property var shellRouter: AppServices.router
    title: edit.heading

    PlaylistEditModel {
        id: edit
        services: AppServices.songsPageServices
        router: page.shellRouter
        homeData: AppServices.homeData
        dialogs: AppServices.pageShell.songListDialogs
        extra: page.route.extra
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Label {
            text: L10n.texts.playlistEditName
            color: Theme.colors.onSurface
        }
        TextField {
            id: nameField
            objectName: "playlistNameField"
            Layout.fillWidth: true
            Layout.maximumWidth: 480
            text: edit.name
            placeholderText: L10n.texts.playlistEditPleaseEnter
            Accessible.name: L10n.texts.playlistEditName
            Component.onCompleted: forceActiveFocus()
            onTextEdited: edit.name = text
            onActiveFocusChanged: edit.setEditing(activeFocus || commentField.activeFocus)
            onAccepted: {
                const next = edit.nameSubmitAction()
                if (next === PlaylistEditModel.FocusComment)
                    commentField.forceActiveFocus()
                else if (next === PlaylistEditModel.LeaveField)
                    nameField.focus = false
                else
                    edit.save()
            }
        }
        FlatSwitch {
            objectName: "playlistPublicSwitch"
            visible: edit.showPublic
            text: L10n.texts.playlistEditPublic
            checked: edit.isPublic
            Accessible.name: text
            Accessible.onPressAction: toggle()
            // The model decides: on only after the warning is confirmed.
            onToggled: { const wanted = checked; checked = Qt.binding(() => edit.isPublic); edit.requestPublic(wanted) }
        }
        Label {
            visible: edit.showComment
            text: L10n.texts.playlistEditComment
            color: Theme.colors.onSurface
        }
        TextField {
            id: commentField
            objectName: "playlistCommentField"
            visible: edit.showComment
            Layout.fillWidth: true
            Layout.maximumWidth: 480
            text: edit.comment
            placeholderText: L10n.texts.playlistEditOptional
            Accessible.name: L10n.texts.playlistEditComment
            onTextEdited: edit.comment = text
            onActiveFocusChanged: edit.setEditing(activeFocus || nameField.activeFocus)
            onAccepted: edit.save()
        }
        FilledButton {
            objectName: "playlistSaveButton"
            text: edit.actionText
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: edit.save()
        }
        Item { Layout.fillHeight: true }
    }
}
