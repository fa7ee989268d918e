import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// "Alias": renames the library; Enter saves as "Save" does.
SettingsPageLayout {
    id: page
    objectName: "libraryAliasPage"
    property var route: ({})
    title: L10n.texts.libAliasTitle

    LibraryAliasModel {
        id: alias
        services: AppServices.settingsServices
        libraryServices: AppServices.libraryServices
    }
    Component.onCompleted: {
        alias.serverId = (page.route.pathParameters ?? {}).id ?? ""
        field.text = alias.initialText
        field.forceActiveFocus()
    }

    actions: [
        Button {
            objectName: "libraryAliasSaveButton"
            flat: true
            text: L10n.texts.libAliasSave
            contentItem: Label {
                text: L10n.texts.libAliasSave
                color: Theme.colors.primary
                font.pixelSize: Theme.fontBody
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: alias.save(field.text)
        }
    ]
    tvActions: [
        Button {
            objectName: "libraryAliasTvSaveButton"
            flat: true
            text: L10n.texts.libAliasSave
            contentItem: Label {
                text: L10n.texts.libAliasSave
                color: Theme.colors.primary
                font.pixelSize: Theme.fontBody
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: alias.save(field.text)
        }
    ]

    Pane {
        width: parent ? parent.width : implicitWidth
        padding: Theme.spacingLarge
        background: null
        TextField {
            id: field
            objectName: "libraryAliasField"
            width: parent.width
            placeholderText: L10n.texts.libAliasTitle
            Accessible.name: L10n.texts.libAliasTitle
            onAccepted: alias.save(text)
            onActiveFocusChanged: TextFieldFocus.report(AppServices.hotkeys, [field])
        }
    }
}
