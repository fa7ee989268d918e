import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The "artists" and "albumArtists" routes: the library's artists as a list
// or a grid, with the search field and the rating or favourite filter, and
// the alphabet index along the right edge.
AdaptivePageFrame {
    id: page
    objectName: "artistListPage"
    property var route: ({})
    property var services: AppServices.songsPageServices
    readonly property alias artists: artistModel
    // The letter under the finger on the index, with where it is; none: "".
    property string bubbleLetter: ""
    property real bubbleY: 0
    title: artistModel.title

    ArtistListModel {
        id: artistModel
        services: page.services
        albumArtist: (page.route.name ?? "") === "albumArtists"
    }


    // Scrolls the shown view to the first artist of letter `letterIndex`,
    // 60 px below the top. A view that never laid out a row yet only shows the bubble.
    function jumpToArtistIndex(letterIndex, y) {
        bubbleLetter = artistModel.letters[letterIndex] ?? ""
        bubbleY = y
        const view = artistModel.grid ? gridView : listView
        if (!view.laidOut)
            return
        view.positionViewAtIndex(artistModel.letterPosition(letterIndex), ListView.Beginning)
        // Laid out now, so the offset applies to where the jump landed.
        view.forceLayout()
        view.contentY = Math.max(view.originY, view.contentY - 60)
    }

    actions: [
        ToolButton {
            objectName: "artistsLayoutToggle"
            icon.source: "image://icon/" + artistModel.gridToggleIcon + "/" + String(Theme.colors.onSurface).slice(1)
            icon.color: Theme.colors.onSurface
            Accessible.name: artistModel.gridToggleText
            Accessible.onPressAction: clicked()
            ToolTip.visible: hovered
            ToolTip.text: artistModel.gridToggleText
            onClicked: artistModel.toggleGrid()
        }
    ]

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "artistsFilterBar"
            visible: artistModel.filterBarShown
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: Theme.spacingSmall

            TextField {
                id: search
                objectName: "artistsSearchField"
                Layout.fillWidth: true
                leftPadding: 40
                rightPadding: 40
                placeholderText: L10n.texts.artistsSearch
                placeholderTextColor: Theme.colors.onSurfaceVariant
                palette.base: Theme.colors.surfaceContainerHigh
                palette.text: Theme.colors.onSurface
                Accessible.name: L10n.texts.artistsSearch
                onTextEdited: artistModel.searchText = text
                onActiveFocusChanged: artistModel.setSearchFocused(activeFocus)

                Icon {
                    name: "search"
                    size: 20
                    color: Theme.colors.onSurfaceVariant
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                }
                ToolButton {
                    objectName: "artistsSearchClear"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    icon.source: "image://icon/cancel/" + String(Theme.colors.onSurfaceVariant).slice(1)
                    icon.color: Theme.colors.onSurfaceVariant
                    Accessible.name: L10n.texts.artistsClearSearch
                    Accessible.onPressAction: clicked()
                    ToolTip.visible: hovered
                    ToolTip.text: L10n.texts.artistsClearSearch
                    onClicked: {
                        search.clear()
                        artistModel.searchText = ""
                    }
                }
            }

            ToolButton {
                id: filterButton
                objectName: "artistsFilterButton"
                visible: artistModel.filterControl !== ArtistListModel.NoFilterControl
                icon.source: "image://icon/" + artistModel.filterIcon + "/" + String(Theme.colors.onSurface).slice(1)
                icon.color: Theme.colors.onSurface
                Accessible.name: L10n.texts.artistsFilter
                Accessible.onPressAction: clicked()
                ToolTip.visible: hovered
                ToolTip.text: L10n.texts.artistsFilter
                onClicked: {
                    if (artistModel.filterControl === ArtistListModel.FavoriteToggle)
                        artistModel.toggleFavorite()
                    else
                        filterMenu.popup(filterButton, 0, filterButton.height)
                }
            }
        }

        RowLayout {
            objectName: "artistsLoadFailed"
            visible: artistModel.loadFailed
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: Theme.spacingSmall
            spacing: Theme.spacingLarge
            Label {
                text: L10n.texts.loadFailed
                color: Theme.colors.error
                Accessible.name: text
            }
            Button {
                objectName: "artistsRetry"
                text: L10n.texts.songsRetry
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: artistModel.retry()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: listView
                objectName: "artistsList"
                // Set once a row was laid out: a letter jump needs rows to measure.
                property bool laidOut: false
                anchors.fill: parent
                anchors.rightMargin: strip.width
                visible: !artistModel.grid
                clip: true
                model: artistModel.grid ? null : artistModel
                reuseItems: true
                keyNavigationEnabled: true
                highlightMoveDuration: 0
                ListKeys.enabled: true
                ListKeys.onActivated: index => artistModel.openArtist(index)
                Accessible.role: Accessible.List
                Accessible.name: page.title
                ScrollBar.vertical: AppScrollBar { viewName: listView.Accessible.name }

                delegate: ArtistTile {
                    required property int index
                    required property var model
                    objectName: "artistRow"
                    width: ListView.view.width
                    name: model.name
                    songCount: model.songCount
                    starred: model.starred
                    cover: model.cover
                    Component.onCompleted: listView.laidOut = true
                    onTapped: {
                        listView.forceActiveFocus()
                        listView.currentIndex = index
                        artistModel.openArtist(index)
                    }
                }
                footer: BusyIndicator {
                    objectName: "artistsLoading"
                    width: listView.width
                    height: artistModel.loading ? 48 : 0
                    visible: artistModel.loading
                    running: visible
                }
            }

            GridView {
                id: gridView
                objectName: "artistsGrid"
                property bool laidOut: false
                readonly property var metrics: artistModel.gridMetrics(width)
                anchors.fill: parent
                anchors.rightMargin: strip.width
                leftMargin: 16
                visible: artistModel.grid
                clip: true
                model: artistModel.grid ? artistModel : null
                cellWidth: metrics.tileWidth + 16
                cellHeight: metrics.tileWidth + 44 + 8
                reuseItems: true
                keyNavigationEnabled: true
                highlightMoveDuration: 0
                ListKeys.enabled: true
                ListKeys.onActivated: index => artistModel.openArtist(index)
                Accessible.role: Accessible.List
                Accessible.name: page.title
                ScrollBar.vertical: AppScrollBar { viewName: gridView.Accessible.name }

                delegate: ArtistGridTile {
                    required property int index
                    required property var model
                    objectName: "artistTile"
                    width: gridView.metrics.tileWidth
                    coverSize: width
                    name: model.name
                    cover: model.cover
                    Component.onCompleted: gridView.laidOut = true
                    onTapped: {
                        gridView.forceActiveFocus()
                        gridView.currentIndex = index
                        artistModel.openArtist(index)
                    }
                }
                footer: BusyIndicator {
                    width: gridView.width
                    height: artistModel.loading ? 48 : 0
                    visible: artistModel.loading
                    running: visible
                }
            }

            ArtistIndexStrip {
                id: strip
                objectName: "artistsIndexStrip"
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                letters: artistModel.letters
                onLetterChosen: (letterIndex, y) => page.jumpToArtistIndex(letterIndex, y)
                onReleased: page.bubbleLetter = ""
            }

            Rectangle {
                objectName: "artistsIndexBubble"
                visible: page.bubbleLetter !== ""
                width: 80
                height: 30
                radius: 15
                x: parent.width - 28 - width
                y: page.bubbleY - 40
                color: Theme.colors.primaryContainer
                Label {
                    anchors.centerIn: parent
                    text: page.bubbleLetter
                    textFormat: Text.PlainText
                    color: Theme.colors.onPrimaryContainer
                    font.pixelSize: Theme.fontLarge
                    font.bold: true
                }
            }
        }
    }

    ListActionMenu {
        id: filterMenu
        objectName: "artistsFilterMenu"
        title: L10n.texts.artistsFilter
        entryName: "artistsFilterEntry"
        entries: artistModel.filterMenu
        onChosen: index => artistModel.chooseFilterEntry(index)
    }
}
