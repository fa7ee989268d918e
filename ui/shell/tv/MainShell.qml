import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The root page on a television: five tabs (Playing, Discover, Libraries,
// Search, Settings) over one page each, Discover first. Arrow keys move
// between the tab row and the pages; Go Back on the row closes an open panel
// or asks whether to leave (pageShell.exit). The Playing tab is the
// television now-playing page: it lies under the tab row (it keeps the
// row's height free itself) and, while it idles, the row slides away.
Item {
    id: shell
    objectName: "mainShell"
    property var route: ({})
    property string title: route.title ?? ""
    readonly property var labels: [L10n.texts.tvTabPlaying, L10n.texts.tvTabDiscover, L10n.texts.tvTabLibraries,
                                   L10n.texts.tvTabSearch, L10n.texts.tvTabSettings]
    // What the Playing page last told: it idles (counts only while its tab is selected).
    property bool playingIdle: false
    signal exitRequested()

    Rectangle { anchors.fill: parent; color: "#99000000" }

    StackLayout {
        id: pages
        objectName: "mainShellPages"
        anchors.fill: parent
        currentIndex: tabs.currentIndex

        TvNowPlayingPage {
            id: playing
            embedded: true
            active: tabs.currentIndex === 0
            topInset: tabs.height
            // The tab row or a panel holds the keys: the page stays awake under them.
            navigationBlocks: tabs.activeFocus || (pageShell.panels ? pageShell.panels.visible : false)
            onIdleChanged: (idle) => shell.playingIdle = idle
            onBack: tabs.forceActiveFocus()
        }
        Repeater {
            id: otherPages
            model: shell.labels.slice(1)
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
                Item {
                    anchors.fill: parent
                    anchors.topMargin: tabs.height
                    Label {
                        anchors.centerIn: parent
                        text: modelData
                        font.pixelSize: Theme.fontTitle
                        color: "white"
                    }
                }
            }
        }
    }

    TvTabBar {
        id: tabs
        anchors { left: parent.left; right: parent.right }
        y: shell.playingIdle && currentIndex === 0 ? -height : 0
        Behavior on y { NumberAnimation { duration: 200 } }
        labels: shell.labels
        currentIndex: 1
        focus: true
        onKeyOut: (key) => {
            if (key === Qt.Key_Down)
                (pages.currentIndex === 0 ? playing : otherPages.itemAt(pages.currentIndex - 1)).forceActiveFocus()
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
