import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The television frame's "Search" tab: a field of its own over the same
// search as the search page, in three focus groups (the field, the history,
// the results) inside the page's own. A key that no control took acts only
// on the control the last key went up on; a group entered again gives the
// focus back to that control. The field's done key remembers its keyword; a
// history chip searches its entry; arrow keys bring the focused control to
// the end of its views.
FocusScope {
    id: tab
    objectName: "searchTabPage"
    property real topPadding: 0
    property var services: AppServices.songsPageServices
    readonly property alias session: search
    readonly property var list: songs.list
    readonly property bool historyShown: search.keyword === "" && !search.searching && !search.hasResult
                                         && search.history.length > 0
    readonly property bool resultsShown: search.hasResult && !search.searching

    SongsPageModel {
        id: songs
        services: tab.services
        query: ({ type: "search" })
    }
    SearchTabModel {
        id: search
        services: tab.services
        songs: songs.list
    }

    SearchTabFocusMemory { id: memory }

    // A list or strip holding the focus stands on its current row.
    function rowOf(item) { return item && item.currentIndex !== undefined ? item.currentIndex : -1 }
    function focusedControl() { return tab.Window.activeFocusItem }

    // The strips live in the rows' header.
    readonly property Item artistStrip: rows.headerItem ? rows.headerItem.artistsItem : null
    readonly property Item albumStrip: rows.headerItem ? rows.headerItem.albumsItem : null

    function focusGroup(name) {
        if (name === "field")
            memory.restore(fieldGroup)
        else if (name === "history")
            memory.restore(historyGroup)
        else if (name === "results")
            tab.focusSection(tab.artistStrip && tab.artistStrip.visible ? "artists"
                             : tab.albumStrip && tab.albumStrip.visible ? "albums" : "songs")
    }
    function focusSection(name) {
        const section = name === "artists" ? tab.artistStrip : name === "albums" ? tab.albumStrip : rows
        section.forceActiveFocus()
        ScrollIntoView.toViewEnd(section)
    }
    function sectionOf() {
        return tab.artistStrip && tab.artistStrip.activeFocus ? "artists"
               : tab.albumStrip && tab.albumStrip.activeFocus ? "albums" : "songs"
    }
    // Keys no control of a group took: Down and Up move between the groups,
    // Down from a strip to the section under it.
    function groupKey(group, event) {
        const control = tab.focusedControl()
        if (!memory.keyPressed(control, tab.rowOf(control))) {
            event.accepted = true
            return
        }
        if (group === "results" && event.key === Qt.Key_Down) {
            const below = search.sectionBelow(tab.sectionOf(), tab.albumStrip !== null && tab.albumStrip.visible,
                                               rows.count > 0)
            if (below !== "") {
                tab.focusSection(below)
                event.accepted = true
                return
            }
        }
        const action = search.groupKey(group, event.key, tab.historyShown,
                                               tab.resultsShown
                                               && (search.artists.count + search.albums.count + rows.count) > 0)
        if (action.focus !== "")
            tab.focusGroup(action.focus)
        event.accepted = action.handled
    }
    function groupKeyUp(group, event) {
        const control = tab.focusedControl()
        memory.keyReleased(group, control, tab.rowOf(control))
    }

    // Arrow keys no group took: the focused control comes to the end of its views.
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Down || event.key === Qt.Key_Left
                || event.key === Qt.Key_Right)
            ScrollIntoView.toViewEnd(tab.focusedControl())
        event.accepted = false
    }
    function selectHistoryEntry(entry) {
        search.keyword = entry
        search.runTabSearch()
        // The chip gives up the focus: the results replace it.
        fieldGroup.forceActiveFocus()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: tab.topPadding
        anchors.leftMargin: Theme.spacingLarge
        anchors.rightMargin: Theme.spacingLarge
        spacing: Theme.spacing

        FocusScope {
            id: fieldGroup
            objectName: "searchTabFieldGroup"
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacing
            implicitHeight: field.implicitHeight
            focus: true
            Keys.onPressed: event => {
                if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Select)
                        && !field.activeFocus) {
                    field.forceActiveFocus()
                    event.accepted = true
                    return
                }
                tab.groupKey("field", event)
            }
            Keys.onReleased: event => tab.groupKeyUp(fieldGroup, event)
            TextField {
                id: field
                objectName: "searchTabField"
                width: parent.width
                focus: true
                placeholderText: L10n.texts.searchPageField
                text: search.keyword
                onTextEdited: search.keyword = text
                onAccepted: search.confirmField()
                color: activeFocus ? Theme.colors.onPrimaryContainer : Theme.colors.onSurface
                background: Rectangle {
                    radius: Theme.chipRadius
                    color: field.activeFocus ? Theme.colors.primaryContainer : Theme.colors.surfaceContainerHigh
                }
                Accessible.name: L10n.texts.searchPageField
                onActiveFocusChanged: TextFieldFocus.report(AppServices.hotkeys, [field])
            }
        }

        SearchHistoryChips {
            id: historyGroup
            objectName: "searchTabHistory"
            Layout.fillWidth: true
            visible: tab.historyShown
            clearable: false
            session: search
            onChosen: entry => tab.selectHistoryEntry(entry)
            Keys.onPressed: event => tab.groupKey("history", event)
            Keys.onReleased: event => tab.groupKeyUp(historyGroup, event)
            onActiveFocusChanged: if (activeFocus && tab.focusedControl() === historyGroup) tab.focusGroup("history")
        }

        SearchStatusBox {
            Layout.fillWidth: true
            session: search
        }

        FocusScope {
            id: resultsGroup
            objectName: "searchTabResults"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: tab.resultsShown
            Keys.onPressed: event => tab.groupKey("results", event)
            Keys.onReleased: event => tab.groupKeyUp(resultsGroup, event)

            SongRows {
                id: rows
                anchors.fill: parent
                pageModel: songs
                noDataShown: false
                focus: true
                model: tab.resultsShown && tab.list !== null && tab.list.total > 0 ? tab.list : null
                Accessible.name: L10n.texts.searchPageResults
                header: Column {
                    readonly property Item artistsItem: artistStrip
                    readonly property Item albumsItem: albumStrip
                    width: rows.width
                    spacing: Theme.spacing
                    Label {
                        visible: artistStrip.visible
                        text: L10n.texts.searchPageArtists
                        font.pixelSize: Theme.fontLarge
                        font.bold: true
                        color: Theme.colors.onSurface
                    }
                    SearchTileStrip {
                        id: artistStrip
                        objectName: "searchTabArtistStrip"
                        // Up and Down are the results group's, not the rows' under the strip.
                        Keys.onUpPressed: event => tab.groupKey("results", event)
                        Keys.onDownPressed: event => tab.groupKey("results", event)
                        width: parent.width
                        height: 150
                        visible: search.artists.count > 0
                        tiles: search.artists
                        tileName: "searchTabArtistTile"
                        coverSize: 96
                        roundCovers: true
                        Accessible.name: L10n.texts.searchPageArtists
                    }
                    Label {
                        visible: albumStrip.visible
                        text: L10n.texts.searchPageAlbums
                        font.pixelSize: Theme.fontLarge
                        font.bold: true
                        color: Theme.colors.onSurface
                    }
                    SearchTileStrip {
                        id: albumStrip
                        objectName: "searchTabAlbumStrip"
                        // Up and Down are the results group's, not the rows' under the strip.
                        Keys.onUpPressed: event => tab.groupKey("results", event)
                        Keys.onDownPressed: event => tab.groupKey("results", event)
                        width: parent.width
                        height: 170
                        visible: search.albums.count > 0
                        tiles: search.albums
                        tileName: "searchTabAlbumTile"
                        coverSize: 110
                        Accessible.name: L10n.texts.searchPageAlbums
                    }
                    Label {
                        visible: rows.count > 0
                        text: L10n.texts.searchPageSongs
                        font.pixelSize: Theme.fontLarge
                        font.bold: true
                        color: Theme.colors.onSurface
                    }
                }
            }
        }
        Item { Layout.fillHeight: !resultsGroup.visible }
    }
}
