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
        id: section
        // One list that holds the focus: the arrows walk its rows, Page Up /
        // Page Down and Home / End move at once, Enter opens the library.
        ListView {
            id: list
            objectName: "libraryListView"
            width: parent.width
            height: contentHeight
            interactive: false
            model: libraries.libraries
            ListKeys.enabled: true
            ListKeys.onActivated: index => libraries.openAt(index)
            Accessible.role: Accessible.List
            Accessible.name: page.title
            delegate: LibraryRow {
                required property int index
                required property var modelData
                objectName: "libraryListRow_" + index
                width: ListView.view.width
                settingsTheme: section.settingsTheme
                firstInSection: index === 0
                focusPolicy: Qt.NoFocus
                highlighted: ListView.isCurrentItem && ListView.view.activeFocus
                library: modelData
                onClicked: {
                    list.currentIndex = index
                    list.forceActiveFocus(Qt.MouseFocusReason)
                    libraries.open(modelData.id)
                }
            }
        }
    }
}
