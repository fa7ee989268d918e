import QtQuick
import QtQuick.Controls
import Vantelo

// "Library List": every configured library, the one in use marked "Using";
// a row opens its library page, "Add" starts the login flow for another one.
SettingsPageLayout {
    id: page
    objectName: "libraryListPage"
    property var route: ({})
    title: L10n.texts.libraryListPageTitle

    LibraryListModel {
        id: libraries
        services: AppServices.settingsServices
    }

    actions: [
        ToolButton {
            objectName: "libraryListAddButton"
            text: L10n.texts.hostLinesAdd
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: AppServices.pageShell.loginOverlay.startAdding()
        }
    ]
    tvActions: [
        FocusButton {
            objectName: "libraryListTvAddButton"
            text: L10n.texts.hostLinesAdd
            onClicked: AppServices.pageShell.loginOverlay.startAdding()
        }
    ]

    SettingsSection {
        Repeater {
            model: libraries.libraries
            delegate: LibraryRow {
                required property int index
                required property var modelData
                objectName: "libraryListRow_" + index
                library: modelData
                onClicked: libraries.open(modelData.id)
            }
        }
    }
}
