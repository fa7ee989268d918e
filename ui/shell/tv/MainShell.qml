import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The root page on a television: five tabs (Playing, Discover, Libraries,
// Search, Settings) over one page each, Discover first: the personal page,
// the library tabs, the search tab and the page of the settings route. Arrow keys move
// between the tab row and the pages; Go Back on the row closes an open panel
// or asks whether to leave (AppServices.pageShell.exit). The Playing tab is the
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

    // The tab keys for a key that a page left alone: true when it was used.
    function handleTabKeys(key) {
        const action = TabKeys.inPage(tabs.currentIndex, shell.labels.length, key, tabs.activeFocus)
        if (action.selectIndex >= 0)
            tabs.currentIndex = action.selectIndex
        if (action.focusTabRow)
            tabs.forceActiveFocus()
        return action.handled
    }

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
            navigationBlocks: tabs.activeFocus || (AppServices.pageShell.panels ? AppServices.pageShell.panels.visible : false)
            onIdleChanged: (idle) => shell.playingIdle = idle
            onBack: tabs.forceActiveFocus()
        }
        Repeater {
            id: otherPages
            model: shell.labels.length - 1
            delegate: FocusScope {
                id: holder
                required property int index
                readonly property int tab: index + 1
                // Each page is made when its tab is first selected, then kept.
                readonly property bool selected: tabs.currentIndex === tab
                property bool made: false
                onSelectedChanged: if (selected) made = true
                Component.onCompleted: if (selected) made = true
                objectName: "mainShellPage"
                Keys.onPressed: (event) => event.accepted = shell.handleTabKeys(event.key)
                Loader {
                    anchors.fill: parent
                    focus: true
                    active: holder.made
                    sourceComponent: [discover, libraries, search, settings][holder.index]
                }
            }
        }
    }

    // Discover: the personal page, under the tab row.
    Component {
        id: discover
        Item {
            PersonalPage {
                anchors.fill: parent
                anchors.topMargin: tabs.height
                focus: true
            }
        }
    }
    Component {
        id: libraries
        LibraryTabs {
            topPadding: tabs.height
            shown: tabs.currentIndex === 2
            tabContext: shell
            focus: true
        }
    }
    // Search has a page of its own; Settings shows the page of its route.
    Component {
        id: search
        SearchTabPage {
            topPadding: tabs.height
            focus: true
        }
    }
    Component {
        id: settings
        SettingsTabFocus {
            topPadding: tabs.height
            tabContext: shell
            focus: true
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
        target: AppServices.pageShell.exit
        function onConfirmationWanted() { AppServices.pageShell.panels.showAppDialog(exitConfirmation, true, true) }
    }
    onExitRequested: AppServices.pageShell.exit.requestExit()
}
