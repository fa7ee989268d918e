import QtQuick
import QtQuick.Controls
import Vantelo

// The scrolling sections of the home page, top to bottom: search box, newest
// albums, today's recommendation, recently and most played, random albums,
// the list's end. Also embedded as a preview (without search and refresh).
Flickable {
    id: root
    objectName: "homeContent"
    property bool noRefresh: false
    property bool noSearch: false
    property Component header
    property alias homeData: model.homeData
    property alias playService: model.playService
    readonly property alias viewModel: model
    readonly property alias songMenu: songMenu
    readonly property var shellRouter: AppServices.router
    readonly property var shellCovers: AppServices.coverServices

    contentWidth: width
    contentHeight: column.height
    clip: true
    boundsBehavior: noRefresh ? Flickable.StopAtBounds : Flickable.DragOverBounds
    ScrollBar.vertical: AppScrollBar { viewName: L10n.texts.homePageTitle }
    Accessible.role: Accessible.Pane
    Accessible.name: L10n.texts.homePageTitle

    // Pull-to-refresh: dragged 40 past the top.
    onDragEnded: if (!noRefresh && contentY < -40 && model.refreshEnabled) model.refresh()

    HomeViewModel {
        id: model
        router: root.shellRouter
        coverServices: root.shellCovers
        recommendWidth: column.width - 32
        settings: AppSettings
    }

    HomeSongMenu {
        id: songMenu
        homeData: root.homeData
        songServices: AppServices.songsPageServices
    }

    Column {
        id: column
        width: root.width

        Loader {
            width: parent.width
            active: root.header !== null
            sourceComponent: root.header
        }

        Item {
            width: parent.width
            height: root.noSearch ? 16 : 16 + searchBox.height + 16
            Rectangle {
                id: searchBox
                objectName: "homeSearchBox"
                visible: !root.noSearch
                x: 16
                y: 16
                width: parent.width - 32
                height: 44
                radius: 30
                color: Theme.colors.surfaceContainerLow ?? Theme.colors.surface
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: L10n.texts.homeSearch
                Accessible.onPressAction: model.openSearch()
                Keys.onReturnPressed: model.openSearch()
                Keys.onSpacePressed: model.openSearch()
                border.width: activeFocus ? 2 : 0
                border.color: Theme.colors.primary
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 16
                    spacing: 8
                    Icon { name: "search"; size: 20; color: Theme.mutedText; anchors.verticalCenter: parent.verticalCenter }
                    Label {
                        text: L10n.texts.homeSearch
                        font.pixelSize: 16
                        color: Theme.mutedText
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                TapHandler { onTapped: model.openSearch() }
            }
        }

        HomeCardRow {
            objectName: "recentAddedRow"
            width: parent.width
            title: L10n.texts.homeRecentlyAdded
            cards: model.recentAdded
            emptyText: L10n.texts.homeNoData
            onActivated: row => model.openCard(HomeViewModel.RecentAdded, row)
        }

        HomeRecommendGrid {
            objectName: "recommendSection"
            width: parent.width
            visible: model.hasRecommendations
            viewModel: model
            songMenu: songMenu
        }

        HomeCardRow {
            objectName: "recentPlayedRow"
            width: parent.width
            title: L10n.texts.homeRecentlyPlayed
            cards: model.recentPlayed
            visible: cards.count > 0
            onActivated: row => model.openCard(HomeViewModel.RecentPlayed, row)
        }

        HomeCardRow {
            objectName: "oftenPlayedRow"
            width: parent.width
            title: L10n.texts.homeFrequentlyPlayed
            cards: model.oftenPlayed
            visible: cards.count > 0
            onActivated: row => model.openCard(HomeViewModel.OftenPlayed, row)
        }

        HomeCardRow {
            objectName: "randomAlbumsRow"
            width: parent.width
            title: L10n.texts.homeRandomAlbums
            cards: model.randomAlbums
            visible: cards.count > 0
            onActivated: row => model.openCard(HomeViewModel.RandomAlbums, row)
        }

        LoadMoreFooter {
            width: parent.width
            withBottomInset: true
        }
    }
}
