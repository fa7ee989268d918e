import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The television frame's Libraries tab: six side entries on the left, the
// page of the chosen one beside them (all songs first). Each page is made the
// first time it is shown and kept from then on, so coming back to it shows
// it as it was without asking the library again. Arrow Right on the side
// list enters the page shown, Arrow Left in a page returns to the side entry
// of that page; the other arrows and Go Back go on to the frame's tab keys.
FocusScope {
    id: tabs
    objectName: "tvLibraryTabs"
    property real topPadding: 0
    // The tab is shown: its pages may be made.
    property bool shown: false
    // The frame whose tab keys take what these tabs pass on: an object with
    // handleTabKeys(key).
    property var tabContext: null
    readonly property alias currentIndex: tabState.currentIndex
    readonly property LibraryTabsState tabsState: tabState
    readonly property var labels: [L10n.texts.tvLibraryList, L10n.texts.tvLibrarySongs, L10n.texts.tvLibraryAlbums,
                                   L10n.texts.tvLibraryArtists, L10n.texts.tvLibraryFolders, L10n.texts.tvLibraryGenres]

    LibraryTabsState { id: tabState }

    function pageHolder(index) { return pageList.itemAt(index) }
    // Whether item lies inside ancestor (QQuickItem::isAncestorOf is not callable from QML here).
    function holds(ancestor, item) {
        for (let up = item; up; up = up.parent) {
            if (up === ancestor)
                return true
        }
        return false
    }

    // A key the focused item left alone, from the side list or a page.
    function handleKey(onSide, event) {
        switch (tabState.keyAction(onSide, event.key, event.isAutoRepeat)) {
        case LibraryTabsState.FocusSide:
            side.forceActiveFocus()
            break
        case LibraryTabsState.FocusPage:
            pageHolder(tabState.currentIndex).forceActiveFocus()
            break
        case LibraryTabsState.TabKeys:
            if (tabs.tabContext)
                tabs.tabContext.handleTabKeys(event.key)
            break
        default:
            return
        }
        event.accepted = true
    }

    // Focus given to the tabs as a whole goes to the side list once the frame is drawn.
    onActiveFocusChanged: if (activeFocus) Qt.callLater(() => {
        if (tabs.activeFocus && Window.activeFocusItem === tabs)
            side.forceActiveFocus()
    })

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: tabs.topPadding + 20
        spacing: 16

        FocusScope {
            id: side
            objectName: "tvLibrarySide"
            Layout.preferredWidth: 200
            Layout.fillHeight: true
            focus: true
            Accessible.role: Accessible.List
            Accessible.name: L10n.texts.tvTabLibraries
            onActiveFocusChanged: if (activeFocus) tabState.sideEntered(side)
            // Up and Down move along the list, the page following the focus.
            Keys.onDownPressed: (event) => {
                if (tabState.currentIndex < tabs.labels.length - 1)
                    entryList.itemAt(tabState.currentIndex + 1).forceActiveFocus()
                else
                    event.accepted = false
            }
            Keys.onUpPressed: (event) => {
                if (tabState.currentIndex > 0)
                    entryList.itemAt(tabState.currentIndex - 1).forceActiveFocus()
                else
                    tabs.handleKey(true, event)
            }
            Keys.onPressed: (event) => tabs.handleKey(true, event)
            Column {
                x: 16
                width: parent.width - 16
                spacing: 8
                Repeater {
                    id: entryList
                    model: tabs.labels
                    delegate: FocusLabelTile {
                        required property string modelData
                        required property int index
                        objectName: "tvLibraryEntry"
                        // Its place in the arrow-key order.
                        property real traversalOrder: index
                        width: parent.width
                        text: modelData
                        selected: index === tabState.currentIndex
                        focus: index === tabState.currentIndex
                        onClicked: tabState.currentIndex = index
                        onActiveFocusChanged: if (activeFocus) tabState.currentIndex = index
                    }
                }
            }
        }

        StackLayout {
            id: pages
            objectName: "tvLibraryPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabState.currentIndex
            Repeater {
                id: pageList
                model: [libraryList, allSongs, albums, artists, rootFolder, genres]
                delegate: FocusScope {
                    id: holder
                    required property var modelData
                    required property int index
                    objectName: "tvLibraryPage"
                    // Made when first shown, then kept.
                    property bool made: false
                    readonly property bool wanted: tabs.shown && index === tabState.currentIndex
                    onWantedChanged: if (wanted) made = true
                    Component.onCompleted: if (wanted) made = true
                    readonly property Item page: loader.item
                    onActiveFocusChanged: if (activeFocus) {
                        tabState.pageEntered()
                        const focused = Window.activeFocusItem
                        if (focused === holder || focused === loader || focused === loader.item) {
                            const first = holder.nextItemInFocusChain(true)
                            if (first && tabs.holds(holder, first))
                                first.forceActiveFocus()
                        }
                    }
                    Keys.onPressed: (event) => {
                        // The page moves between its own sections on this key's release.
                        if (holder.page && holder.page.movesOn && holder.page.movesOn(event.key))
                            event.accepted = true
                        else
                            tabs.handleKey(false, event)
                    }
                    Loader {
                        id: loader
                        anchors.fill: parent
                        focus: true
                        active: holder.made
                        sourceComponent: holder.modelData
                    }
                }
            }
        }
    }

    Component {
        id: libraryList
        LibraryListTab {}
    }
    Component {
        id: allSongs
        TvSongListPage { route: ({ embedded: true, queryParameters: tabState.songListQuery(1) }) }
    }
    Component {
        id: albums
        TvAlbumListPage { embedded: true }
    }
    Component {
        id: artists
        CompactArtistGrid {}
    }
    Component {
        id: rootFolder
        TvSongListPage { route: ({ embedded: true, queryParameters: tabState.songListQuery(4) }) }
    }
    Component {
        id: genres
        GenresPage { route: ({ embedded: true }) }
    }
}
