import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The rows of one list model (SongsPageModel or ArtistSongListModel): song
// rows with the current-song mark, the row menu by right click or the menu
// key, the error row with Retry, and "No Data" once an empty list has loaded
// or when the page has no list at all. The list's keys are every list's
// (ListKeys); a new keyword, filter or order starts again at the top.
ListView {
    id: rows

    required property var pageModel
    // Whether rows show their favourite mark (not on the favourites list).
    property bool favoriteMarks: true
    // Whether an empty list says "No Data" (a page that tells it itself does not).
    property bool noDataShown: true
    // The list's end under the last row, where the page asks for it (with
    // room for the control bar unless the page says otherwise).
    property bool listEndShown: false
    property bool listEndInset: true
    readonly property var list: pageModel.list

    objectName: "songsList"
    clip: true
    model: list
    // The rows span the list's known total; the view says which pages to read.
    Binding {
        target: rows.list
        when: rows.list !== null
        property: "spanKnownTotal"
        value: true
    }
    highlightMoveDuration: 0
    ListKeys.enabled: true
    ListKeys.onActivated: index => {
        if (currentItem && !currentItem.missing)
            pageModel.tapRow(index)
    }
    ListKeys.onMenuRequested: index => {
        if (currentItem && !currentItem.missing)
            currentItem.menuRequested()
    }
    // Rows scrolled out are handed the next rows' roles instead of being
    // destroyed and built again: a fast scroll builds no rows at all.
    reuseItems: true
    keyNavigationEnabled: true
    // A list to a screen reader, named by the page (the rows alone by default).
    Accessible.role: Accessible.List
    Accessible.name: L10n.texts.songsList
    ScrollBar.vertical: AppScrollBar { viewName: rows.Accessible.name }

    delegate: SongTile {
        required property int index
        required property var model
        title: model.title
        subtitle: model.subtitle
        chipText: model.chipText
        known: model.known
        indexText: model.indexText
        missing: model.missing
        starred: model.starred
        downloaded: model.downloaded
        played: model.played
        discText: model.discText
        selected: model.selected
        isCurrent: rows.pageModel.currentRowId !== "" && model.rowId === rows.pageModel.currentRowId
        isPlaying: isCurrent && AppServices.pageShell.playing.playing
        showFavoriteMark: rows.favoriteMarks
        objectName: "songsRow"
        width: ListView.view.width
        selectionMode: rows.list.multiSelect
        onTapped: {
            rows.forceActiveFocus()
            rows.currentIndex = index
            rows.pageModel.tapRow(index)
        }
        onMenuRequested: {
            if (rows.pageModel.rowMenu === null)
                return
            rows.forceActiveFocus()
            rows.currentIndex = index
            showMenu(rows.pageModel.rowMenuFor(index))
        }
        onMenuChosen: (action, stars) => rows.pageModel.chooseRowMenu(action, stars, index)
    }

    // The list decides which pages the rows shown need: the next one near
    // its end, or (a list of known total) the pages under them.
    function showRowsNearEnd() {
        if (list === null)
            return
        const last = indexAt(width / 2, contentY + height - 1)
        list.fetchNearEnd(last, Math.ceil(height / 64))
        if (typeof list.showRows !== "function")
            return
        // Rows not laid out yet (in the middle of a jump) tell nothing.
        const first = indexAt(width / 2, contentY)
        if (first < 0 && last < 0)
            return
        const screenful = Math.ceil(height / 64)
        list.showRows(first < 0 ? Math.max(0, last - screenful) : first,
                      last < 0 ? Math.min(count - 1, first + screenful) : last)
    }
    onContentYChanged: showRowsNearEnd()
    onContentHeightChanged: showRowsNearEnd()
    onHeightChanged: showRowsNearEnd()

    Connections {
        target: rows.list
        ignoreUnknownSignals: true
        function onRestarted() {
            rows.currentIndex = 0
            rows.positionViewAtBeginning()
            // Rows of the earlier list kept for reuse and not taken by the
            // new first rows stay undrawn but readable to a screen reader,
            // among the new rows: drop them.
            rows.reuseItems = false
            rows.reuseItems = true
        }
    }

    Label {
        objectName: "songsNoData"
        anchors.centerIn: parent
        // Without a list (nothing to read it from) there is nothing to wait for either.
        visible: rows.noDataShown && rows.count === 0 && (rows.list === null || (!rows.list.listLoading && !rows.list.loadFailed))
        text: L10n.texts.songsNoData
        color: Theme.colors.onSurfaceVariant
        Accessible.name: text
    }

    footer: Column {
        width: ListView.view.width
        Item {
            width: parent.width
            height: rows.list && rows.list.loadFailed ? 64 : 0
            visible: height > 0
            RowLayout {
                anchors.centerIn: parent
                Label {
                    objectName: "songsLoadFailed"
                    text: L10n.texts.songsLoadFailed
                    Accessible.name: text
                }
                Button {
                    objectName: "songsRetry"
                    text: L10n.texts.songsRetry
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                    onClicked: rows.list.retry()
                }
            }
        }
        LoadMoreFooter {
            objectName: "songsListEnd"
            width: parent.width
            visible: rows.listEndShown
            withBottomInset: rows.listEndInset
        }
    }
}
