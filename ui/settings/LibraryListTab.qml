import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The library list as the first page of the television Libraries tab: a
// header with a small add button, then one row per library. Up and Down move
// along the rows; Arrow Right opens the focused row's library, Up at the
// first row goes to the header and Down there back to the rows.
FocusScope {
    id: tab
    objectName: "libraryListTab"

    LibraryListModel {
        id: libraries
        services: AppServices.settingsServices
    }
    TabFocusState { id: memory }

    // A key the focused control left alone, inside the header or the rows.
    function keyIn(scope, onList, event) {
        if (event.isAutoRepeat)
            return
        memory.keyDown(scope)
        memory.moveAlong(scope, event.key)
        const outcome = memory.keyUp(scope)
        if (outcome === TabFocusState.NoFocus)
            return
        if (outcome === TabFocusState.Moved) {
            event.accepted = true
            return
        }
        switch (libraries.tabKey(onList, event.key)) {
        case LibraryListModel.OpenRow:
            libraries.openAt(memory.rememberedPosition)
            break
        case LibraryListModel.FocusHeader:
            header.forceActiveFocus()
            break
        case LibraryListModel.FocusList:
            rows.forceActiveFocus()
            break
        default:
            return
        }
        event.accepted = true
    }

    // Focus given to the tab as a whole goes to the rows once the frame is drawn.
    onActiveFocusChanged: if (activeFocus) Qt.callLater(() => {
        if (tab.activeFocus && !memory.holdsFocus(header) && !memory.holdsFocus(rows))
            rows.forceActiveFocus()
    })

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.spacingSmall

        FocusScope {
            id: header
            objectName: "libraryListTabHeader"
            Layout.fillWidth: true
            implicitHeight: addButton.implicitHeight
            Keys.onPressed: (event) => tab.keyIn(header, false, event)
            onActiveFocusChanged: if (activeFocus) memory.focusFirst(header)
            FocusButton {
                id: addButton
                objectName: "libraryListTabAddButton"
                anchors.right: parent.right
                anchors.rightMargin: Theme.spacingLarge
                iconName: "add"
                iconSize: 18
                compact: true
                ToolTip.text: L10n.texts.hostLinesAdd
                onClicked: AppServices.pageShell.loginOverlay.startAdding()
            }
        }

        FocusScope {
            id: rows
            objectName: "libraryListTabRows"
            Layout.fillWidth: true
            Layout.fillHeight: true
            onActiveFocusChanged: if (activeFocus) memory.focusFirst(rows)
            Accessible.role: Accessible.List
            Accessible.name: L10n.texts.libraryListPageTitle
            AppScrollView {
                anchors.fill: parent
                contentWidth: availableWidth
                Column {
                    width: parent.width
                    SettingsSection {
                        settingsTheme: Theme.dark || Tv.active ? Theme.settingsListDarkTheme : Theme.settingsListLightTheme
                        Repeater {
                            model: libraries.libraries
                            delegate: LibraryRow {
                                required property int index
                                required property var modelData
                                // Its place in the arrow-key order.
                                property real traversalOrder: index
                                objectName: "libraryListTabRow_" + index
                                // Taken here, before the scrolling view around the rows sees it.
                                Keys.onPressed: (event) => tab.keyIn(rows, true, event)
                                library: modelData
                                onClicked: libraries.open(modelData.id)
                            }
                        }
                    }
                }
            }
        }
    }
}
