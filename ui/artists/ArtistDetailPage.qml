import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The "artistInfo" route: one artist. On the left the header (picture, name,
// stars where the server rates artists, counts), collapsing as the biography
// scrolls under it; on the right the tabs "Albums", "Songs" and "Similar".
AdaptivePageFrame {
    id: page
    objectName: "artistDetailPage"
    property var route: ({})
    property var services: AppServices.songsPageServices
    readonly property alias controller: artist
    title: L10n.texts.artistPageTitle

    ArtistDetailController {
        id: artist
        services: page.services
        router: AppServices.router
        extra: page.route.extra ?? ({})
        onAutoMatchRequested: AppServices.pageShell.panels.showAppDialog(matchSheet)
    }

    Component {
        id: matchSheet
        ChoiceListDialog {
            objectName: "artistAutoMatchSheet"
            dialogTitle: L10n.texts.artistAutoMatch
            items: artist.matchAgentNames.map(name => ({ label: name }))
            onSelected: index => {
                AppServices.pageShell.panels.closeTopRoute()
                artist.confirmAutoMatch(index)
            }
        }
    }

    ListActionMenu {
        id: moreMenu
        objectName: "artistMoreMenu"
        title: artist.name
        entryName: "artistMenuEntry"
        entryOffset: 1
        entries: artist.menuEntries
        onChosen: index => artist.chooseMenuEntry(artist.menuEntries[index].action)

        MenuItem {
            objectName: "artistMenuHead"
            enabled: false
            text: artist.name
            Accessible.name: text
            contentItem: Label {
                text: artist.name
                textFormat: Text.PlainText
                font.bold: true
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                color: Theme.colors.onSurface
            }
        }
    }

    actions: [
        ToolButton {
            objectName: "artistMoreButton"
            icon.source: "image://icon/more_vert/" + String(Theme.colors.onSurface).slice(1)
            icon.color: Theme.colors.onSurface
            enabled: artist.ready
            Accessible.name: L10n.texts.artistPageMore
            Accessible.onPressAction: clicked()
            ToolTip.visible: hovered
            ToolTip.text: L10n.texts.artistPageMore
            onClicked: moreMenu.popup()
        }
    ]

    RowLayout {
        id: body
        anchors.fill: parent
        spacing: 0
        visible: artist.ready

        Flickable {
            id: side
            objectName: "artistSidePane"
            Layout.preferredWidth: body.width * 2 / 5
            Layout.fillHeight: true
            clip: true
            contentHeight: artist.headerHeight + 30 + biographyBlock.height
            boundsBehavior: Flickable.StopAtBounds
            readonly property real headerShown: Math.max(artist.collapsedHeaderHeight,
                                                         artist.headerHeight - Math.max(0, contentY))
            // 1 fully open, falling to 0 as the header reaches its collapsed height.
            readonly property real collapse: (headerShown - artist.collapsedHeaderHeight)
                                             / (artist.headerHeight - artist.collapsedHeaderHeight)

            TextEdit {
                id: biographyBlock
                objectName: "artistBiography"
                visible: artist.hasBiography
                y: artist.headerHeight + 30
                x: 12 + 16
                width: side.width - 24 - 32
                height: visible ? implicitHeight + 70 : 0
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                // Server text, shown as written: no markup is interpreted.
                textFormat: TextEdit.PlainText
                text: artist.biography
                font.pixelSize: 14
                color: Theme.colors.onSurface
                opacity: 0.8
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            ArtistHeader {
                objectName: "artistHeader"
                // Pinned: it stays at the top and shrinks while the biography scrolls under it.
                y: Math.max(0, side.contentY)
                z: 1
                x: 12
                width: side.width - 24
                height: side.headerShown + 30
                topPadding: 30
                controller: artist
                collapse: side.collapse
                imageSize: artist.headerImageSize(body.width)
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            TabBar {
                id: tabs
                objectName: "artistTabs"
                Layout.alignment: Qt.AlignHCenter
                Accessible.name: L10n.texts.artistPageTitle
                Repeater {
                    model: artist.tabs
                    TabButton {
                        required property string modelData
                        required property int index
                        objectName: "artistTab" + index
                        text: modelData
                        width: implicitWidth
                        Accessible.name: text
                        Accessible.onPressAction: tabs.currentIndex = index
                    }
                }
            }

            StackLayout {
                id: views
                Layout.fillWidth: true
                Layout.fillHeight: true
                currentIndex: tabs.currentIndex
                property bool similarShown: false
                onCurrentIndexChanged: if (currentIndex === 2) similarShown = true

                ArtistAlbumGrid {
                    artistId: artist.itemId
                    services: page.services
                }
                ArtistSongListView {
                    artistId: artist.itemId
                    services: page.services
                }
                Loader {
                    objectName: "similarArtistsLoader"
                    // Set up the first time the tab is shown, then kept.
                    active: artist.tabs.length > 2 && views.similarShown
                    sourceComponent: SimilarArtistsTab {
                        artistId: artist.itemId
                        services: page.services
                    }
                }
            }
        }
    }
}
