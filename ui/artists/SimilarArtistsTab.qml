import QtQuick
import QtQuick.Controls
import Vantelo

// The "Similar" tab of the artist page: the artists the server names as
// similar, loaded when the tab is first shown. A tile opens that artist's
// page over this one; a failed load offers to try again.
Item {
    id: root
    objectName: "similarArtistsTab"

    property string artistId
    property var services: AppServices.songsPageServices
    readonly property alias model: similar

    SimilarArtistsListModel {
        id: similar
        services: root.services
        router: AppServices.router
        artistId: root.artistId
    }
    Component.onCompleted: similar.load()

    BusyIndicator {
        objectName: "similarArtistsLoading"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -ListEnd.bottomBarInset / 2
        visible: similar.loading && similar.count === 0
        running: visible
    }

    Column {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -ListEnd.bottomBarInset / 2
        spacing: Theme.spacing
        visible: !similar.loading && similar.count === 0
        Label {
            objectName: "similarArtistsEmpty"
            anchors.horizontalCenter: parent.horizontalCenter
            text: L10n.texts.artistPageNoData
            color: Theme.mutedText
            Accessible.name: text
        }
        Button {
            objectName: "similarArtistsRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: similar.failed
            text: L10n.texts.artistPageRetry
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: similar.load()
        }
    }

    ListView {
        id: list
        objectName: "similarArtistsList"
        anchors.fill: parent
        visible: similar.count > 0
        clip: true
        reuseItems: true
        model: similar
        highlightMoveDuration: 0
        keyNavigationEnabled: true
        activeFocusOnTab: true
        bottomMargin: ListEnd.bottomBarInset
        Accessible.role: Accessible.List
        Accessible.name: L10n.texts.artistPageSimilar
        Keys.onReturnPressed: similar.open(currentIndex)
        Keys.onPressed: event => {
            const page = Math.max(1, Math.floor(height / 64))
            if (event.key === Qt.Key_Home) currentIndex = 0
            else if (event.key === Qt.Key_End) currentIndex = count - 1
            else if (event.key === Qt.Key_PageDown) currentIndex = Math.min(count - 1, currentIndex + page)
            else if (event.key === Qt.Key_PageUp) currentIndex = Math.max(0, currentIndex - page)
            else return
            event.accepted = true
        }

        delegate: ItemDelegate {
            id: tile
            required property int index
            required property string name
            required property string letter
            required property var cover
            objectName: "similarArtistTile"
            width: ListView.view.width
            height: 64
            leftPadding: 16
            highlighted: ListView.isCurrentItem && ListView.view.activeFocus
            Accessible.name: name
            Accessible.onPressAction: similar.open(index)
            onClicked: {
                list.currentIndex = index
                list.forceActiveFocus()
                similar.open(index)
            }
            contentItem: Row {
                spacing: 16
                Item {
                    width: 44
                    height: 44
                    anchors.verticalCenter: parent.verticalCenter
                    CoverImage {
                        id: avatar
                        anchors.fill: parent
                        size: 44
                        radius: 22
                        cover: tile.cover
                        placeholderColor: Theme.colors.secondaryContainer
                    }
                    Label {
                        visible: !avatar.hasFile
                        anchors.centerIn: parent
                        text: tile.letter
                        textFormat: Text.PlainText
                        font.pixelSize: 18
                        color: Theme.colors.onSecondaryContainer
                    }
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    width: tile.width - 44 - 16 - tile.leftPadding - tile.rightPadding
                    text: tile.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.colors.onSurface
                    opacity: 0
                    Component.onCompleted: opacity = 1
                    Behavior on opacity { NumberAnimation { duration: 300 } }
                }
            }
        }
    }
}
