import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The root page on a television: five tabs (Playing, Discover, Libraries,
// Search, Settings) over one page each, Discover first. Arrow keys move
// between the tab row and the pages; Go Back on the row closes an open panel
// or asks whether to leave (pageShell.exit).
Item {
    id: shell
    objectName: "mainShell"
    property var route: ({})
    property string title: route.title ?? ""
    readonly property var labels: [L10n.texts.tvTabPlaying, L10n.texts.tvTabDiscover, L10n.texts.tvTabLibraries,
                                   L10n.texts.tvTabSearch, L10n.texts.tvTabSettings]
    signal exitRequested()

    Rectangle { anchors.fill: parent; color: "#99000000" }

    StackLayout {
        id: pages
        objectName: "mainShellPages"
        anchors.fill: parent
        anchors.topMargin: tabs.height
        currentIndex: tabs.currentIndex
        Repeater {
            model: shell.labels
            delegate: FocusScope {
                required property string modelData
                Keys.onPressed: (event) => {
                    const action = TabKeys.inPage(tabs.currentIndex, shell.labels.length, event.key, tabs.activeFocus)
                    if (action.selectIndex >= 0)
                        tabs.currentIndex = action.selectIndex
                    if (action.focusTabRow)
                        tabs.forceActiveFocus()
                    event.accepted = action.handled
                }
                Label {
                    anchors.centerIn: parent
                    text: parent.modelData
                    font.pixelSize: Theme.fontTitle
                    color: "white"
                }
            }
        }
    }

    TvTabBar {
        id: tabs
        anchors { left: parent.left; right: parent.right; top: parent.top }
        labels: shell.labels
        currentIndex: 1
        focus: true
        onKeyOut: (key) => {
            if (key === Qt.Key_Down)
                pages.children[pages.currentIndex].forceActiveFocus()
        }
        onBack: shell.exitRequested()
    }

    Component {
        id: exitConfirmation
        ExitConfirmDialog {}
    }
    Connections {
        target: pageShell.exit
        function onConfirmationWanted() { pageShell.panels.showAppDialog(exitConfirmation, true, true) }
    }
    onExitRequested: pageShell.exit.requestExit()
}
