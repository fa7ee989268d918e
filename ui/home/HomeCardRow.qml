import QtQuick
import QtQuick.Controls
import Vantelo

// A titled horizontal row of album or song cards; `emptyText`, when given,
// fills the row's place while it has no cards.
Item {
    id: row
    property string title
    property var cards
    property string emptyText
    signal activated(int index)

    implicitHeight: 16 + heading.height + 10 + (list.count > 0 ? list.height : emptyBox.height) + 16

    Label {
        id: heading
        x: 16
        y: 16
        text: row.title
        font.pixelSize: 18
        font.weight: Font.Bold
        color: Theme.colors.onSurface
        Accessible.name: text
    }

    Item {
        id: emptyBox
        objectName: "homeNoData"
        y: heading.y + heading.height + 10
        width: parent.width
        height: 221
        visible: list.count === 0 && row.emptyText !== ""
        Label {
            anchors.centerIn: parent
            text: row.emptyText
            color: Theme.colors.onSurface
            opacity: 0.7
            Accessible.name: text
        }
    }

    ListView {
        id: list
        objectName: "homeCardList"
        y: heading.y + heading.height + 10
        width: parent.width
        height: 170
        orientation: ListView.Horizontal
        leftMargin: 16
        rightMargin: 16
        spacing: 16
        clip: true
        model: row.cards
        visible: count > 0
        ListKeys.enabled: true
        ListKeys.onActivated: index => row.activated(index)
        Accessible.role: Accessible.List
        Accessible.name: row.title
        delegate: HomeCard {
            required property int index
            required property string title
            required property string subtitle
            required property int songCount
            required property var cover
            cardTitle: title
            cardSubtitle: subtitle
            cardSongCount: songCount
            cardCover: cover
            focused: ListView.isCurrentItem && list.activeFocus
            onActivated: row.activated(index)
        }
        Keys.onSpacePressed: row.activated(currentIndex)
    }
}
