import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// "Password": the new password of the library's account, checked by a trial
// login before it is kept. The field is masked and never copied.
SettingsPageLayout {
    id: page
    objectName: "libraryPasswordPage"
    property var route: ({})
    title: L10n.texts.libPasswordTitle

    LibraryPasswordModel {
        id: password
        services: AppServices.settingsServices
        libraryServices: AppServices.libraryServices
    }
    Component.onCompleted: {
        password.serverId = (page.route.pathParameters ?? {}).id ?? ""
        field.forceActiveFocus()
    }

    actions: [
        Button {
            objectName: "libraryPasswordSaveButton"
            flat: true
            enabled: !password.trying
            text: L10n.texts.libPasswordSave
            contentItem: Label {
                text: L10n.texts.libPasswordSave
                color: Theme.colors.primary
                font.pixelSize: Theme.fontBody
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: password.save(field.text)
        }
    ]
    tvActions: [
        Button {
            objectName: "libraryPasswordTvSaveButton"
            flat: true
            enabled: !password.trying
            text: L10n.texts.libPasswordSave
            contentItem: Label {
                text: L10n.texts.libPasswordSave
                color: Theme.colors.primary
                font.pixelSize: Theme.fontBody
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: password.save(field.text)
        }
    ]

    Pane {
        width: parent ? parent.width : implicitWidth
        padding: Theme.spacingLarge
        background: null
        ColumnLayout {
            width: parent.width
            spacing: Theme.spacingSmall
            TextField {
                id: field
                objectName: "libraryPasswordField"
                Layout.fillWidth: true
                echoMode: TextInput.Password
                passwordCharacter: "•"
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                placeholderText: L10n.texts.libPasswordNew
                Accessible.name: L10n.texts.libPasswordNew
                onAccepted: if (!password.trying) password.save(text)
                onActiveFocusChanged: TextFieldFocus.report(AppServices.hotkeys, [field])
            }
            Label {
                objectName: "libraryPasswordNote"
                Layout.fillWidth: true
                text: L10n.texts.libPasswordNote
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontSmall
                color: Theme.mutedText
            }
        }
    }
}
