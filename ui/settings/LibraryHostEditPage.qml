import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// "Connection" editor: one address field, "Add" for a new line or "Save"
// for the line in the route's "url". Enter does the same as the action; the
// application's hot keys stay off while the field has the focus.
SettingsPageLayout {
    id: page
    objectName: "libraryHostEditPage"
    property var route: ({})
    title: L10n.texts.hostLinesTitle

    LibraryHostEditModel {
        id: editor
        services: AppServices.settingsServices
        orderer: page.route.extra ?? null
        originalUrl: (page.route.queryParameters ?? {}).url ?? ""
    }

    // The page is kept once made: each opening starts from its own line and
    // lines, and the field takes the keys once the page is shown.
    StackView.onActivated: {
        const pages = AppServices.router.pages
        const top = pages[pages.length - 1]
        if (top) {
            editor.orderer = top.extra ?? null
            editor.originalUrl = (top.queryParameters ?? {}).url ?? ""
        }
        field.text = editor.originalUrl
        field.forceActiveFocus()
    }

    actions: [
        ToolButton {
            objectName: "hostEditSubmitButton"
            text: editor.actionText
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: editor.submit(field.text)
        }
    ]
    tvActions: [
        FocusButton {
            objectName: "hostEditTvSubmitButton"
            text: editor.actionText
            onClicked: editor.submit(field.text)
        }
    ]

    SettingsSection {
        TextField {
            id: field
            objectName: "hostEditField"
            x: Theme.spacingLarge
            width: parent.width - 2 * Theme.spacingLarge
            text: editor.originalUrl
            placeholderText: "http://192.168.1.2:4533/"
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
            selectByMouse: true
            focus: true
            Accessible.name: page.title
            Accessible.description: text
            onAccepted: editor.submit(text)
            onActiveFocusChanged: TextFieldFocus.report(AppServices.hotkeys, [field])
            Component.onCompleted: forceActiveFocus()
            Component.onDestruction: if (activeFocus) TextFieldFocus.report(AppServices.hotkeys, [])
        }
    }
}
