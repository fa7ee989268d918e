import QtQuick
import QtQuick.Controls
import Vantelo

// One card of a home row: the cover tile (cover, title, subtitle, the
// badge of a short album), 120 wide.
Item {
    id: card
    objectName: "homeCard"
    property string cardTitle
    property string cardSubtitle
    property int cardSongCount: 0
    property var cardCover
    property bool focused: false
    signal activated()

    width: 120
    height: 170
    Accessible.role: Accessible.Button
    Accessible.name: cardSubtitle === "" ? cardTitle : cardTitle + ", " + cardSubtitle
    Accessible.onPressAction: activated()

    CoverTile {
        objectName: "homeCardTile"
        size: 120
        radius: 5
        cover: card.cardCover
        title: card.cardTitle
        subtitle: card.cardSubtitle
        tileSongCount: card.cardSongCount
    }
    Rectangle {
        objectName: "homeCardFocus"
        width: 120
        height: 120
        radius: 5
        color: "transparent"
        visible: card.focused
        border.width: 2
        border.color: Theme.colors.primary
    }
    TapHandler { onTapped: card.activated() }
}
