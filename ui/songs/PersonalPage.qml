import QtQuick
import QtQuick.Controls
import Vantelo

// The user's overview of the library: three large tiles (daily
// recommendation, favourites, songs on this device), then the playlists,
// recently and most played and random albums; a section without entries is
// left out. It only shows what the home data holder has.
Flickable {
    id: root
    objectName: "personalPage"
    property var homeData: AppServices.homeData
    property var playService: AppServices.playService
    readonly property var shellRouter: AppServices.router
    readonly property var shellCovers: AppServices.coverServices

    contentWidth: width
    contentHeight: column.height
    clip: true
    ScrollBar.vertical: AppScrollBar { viewName: L10n.texts.personalFavoriteSongs }
    Accessible.role: Accessible.Pane
    Accessible.name: L10n.texts.personalFavoriteSongs

    PersonalPageModel {
        id: personal
        home: home
    }
    HomeViewModel {
        id: home
        homeData: root.homeData
        playService: root.playService
        router: root.shellRouter
        coverServices: root.shellCovers
        settings: AppSettings
    }

    Column {
        id: column
        width: root.width

        Row {
            objectName: "personalTiles"
            x: 8
            height: 150
            spacing: 0
            Repeater {
                model: [
                    { tile: PersonalPageModel.DailyRecommended, title: L10n.texts.personalDailyRecommended, icon: "queue_music" },
                    { tile: PersonalPageModel.FavoriteSongs, title: L10n.texts.personalFavoriteSongs, icon: "favorite" },
                    { tile: PersonalPageModel.Local, title: L10n.texts.personalLocal, icon: "library_music" }
                ]
                delegate: Item {
                    id: slot
                    required property var modelData
                    width: 216
                    height: 150
                    Rectangle {
                        id: card
                        objectName: "personalTile"
                        // Grows into its margins while focused, so the row keeps its place.
                        readonly property bool focusedCard: activeFocus
                        anchors.centerIn: parent
                        width: focusedCard ? 216 : 200
                        height: focusedCard ? 150 : 134
                        radius: 8
                        activeFocusOnTab: true
                        gradient: Gradient {
                            GradientStop { position: 0; color: Theme.colors.primary }
                            GradientStop { position: 1; color: Theme.colors.tertiary ?? Theme.colors.secondary }
                        }
                        border.width: focusedCard ? 2 : 0
                        border.color: Theme.colors.onSurface
                        Accessible.role: Accessible.Button
                        Accessible.name: slot.modelData.title
                        Accessible.onPressAction: personal.openTile(slot.modelData.tile)
                        Keys.onReturnPressed: personal.openTile(slot.modelData.tile)
                        Keys.onSpacePressed: personal.openTile(slot.modelData.tile)
                        Icon {
                            x: 16
                            y: 16
                            name: slot.modelData.icon
                            color: Theme.colors.onPrimary
                        }
                        Label {
                            x: 16
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 16
                            width: parent.width - 32
                            text: slot.modelData.title
                            elide: Text.ElideRight
                            font.pixelSize: 18
                            font.weight: Font.Bold
                            color: Theme.colors.onPrimary
                        }
                        TapHandler { onTapped: personal.openTile(slot.modelData.tile) }
                    }
                }
            }
        }

        HomeCardRow {
            objectName: "personalPlaylistsRow"
            width: parent.width
            title: L10n.texts.personalPlaylists
            cards: personal.playlists
            visible: cards.count > 0
            onActivated: row => personal.openPlaylist(row)
        }

        HomeCardRow {
            objectName: "recentPlayedRow"
            width: parent.width
            title: L10n.texts.homeRecentlyPlayed
            cards: home.recentPlayed
            visible: cards.count > 0
            onActivated: row => home.openCard(HomeViewModel.RecentPlayed, row)
        }

        HomeCardRow {
            objectName: "oftenPlayedRow"
            width: parent.width
            title: L10n.texts.homeFrequentlyPlayed
            cards: home.oftenPlayed
            visible: cards.count > 0
            onActivated: row => home.openCard(HomeViewModel.OftenPlayed, row)
        }

        HomeCardRow {
            objectName: "randomAlbumsRow"
            width: parent.width
            title: L10n.texts.homeRandomAlbums
            cards: home.randomAlbums
            visible: cards.count > 0
            onActivated: row => home.openCard(HomeViewModel.RandomAlbums, row)
        }
    }
}
