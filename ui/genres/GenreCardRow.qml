import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// A titled horizontal row of cover cards on the genre page: round artist
// pictures with the name under them, or album covers with title and
// artists. The title may lead somewhere too (`titleLinked`: with an arrow
// outside TV mode). Hidden while it has no card.
Column {
    id: row

    property string title
    required property GenreCardsModel cards
    required property var sizes
    property bool round: false
    property bool titleLinked: false
    property bool tv: false
    readonly property real cardWidth: round ? sizes.artistCardWidth : sizes.albumCardWidth
    readonly property real imageSize: round ? sizes.artistImage : sizes.albumCardWidth
    property string placeholderIcon: round ? "person" : "album"

    signal activated(int index)
    signal titleActivated()

    visible: cards.count > 0
    spacing: 0

    ItemDelegate {
        id: heading
        objectName: row.objectName + "Title"
        hoverEnabled: row.titleLinked
        leftPadding: row.sizes.sectionPaddingH
        rightPadding: row.sizes.sectionPaddingH
        topPadding: row.sizes.sectionPaddingV
        bottomPadding: row.sizes.sectionPaddingV
        background: null
        focusPolicy: row.titleLinked ? Qt.StrongFocus : Qt.NoFocus
        Accessible.role: row.titleLinked ? Accessible.Button : Accessible.StaticText
        Accessible.name: row.title
        Accessible.onPressAction: if (row.titleLinked) clicked()
        onClicked: if (row.titleLinked) row.titleActivated()
        contentItem: Row {
            spacing: 4
            Label {
                text: row.title
                font.pixelSize: row.sizes.sectionFont
                font.bold: true
                color: Theme.colors.onSurface
                anchors.verticalCenter: parent.verticalCenter
            }
            Icon {
                visible: row.titleLinked && !row.tv
                name: "chevron_right"
                size: 16
                color: Theme.colors.onSurface
                opacity: 0.7
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    ListView {
        id: strip
        objectName: row.objectName + "List"
        width: row.width
        height: row.round ? row.sizes.artistRowHeight : row.sizes.albumRowHeight
        orientation: ListView.Horizontal
        leftMargin: row.round ? row.sizes.sectionPaddingH : row.sizes.albumSpacing
        rightMargin: leftMargin
        spacing: row.round ? 0 : row.sizes.albumSpacing
        clip: true
        model: row.cards
        highlightMoveDuration: 0
        keyNavigationEnabled: true
        activeFocusOnTab: true
        ListKeys.enabled: true
        ListKeys.onActivated: index => row.activated(index)
        Accessible.role: Accessible.List
        Accessible.name: row.title

        delegate: Item {
            id: card
            required property int index
            required property string title
            required property string subtitle
            required property var cover
            objectName: row.objectName + "Card"
            width: row.cardWidth
            height: strip.height
            Accessible.role: Accessible.Button
            Accessible.name: subtitle === "" ? title : title + ", " + subtitle
            Accessible.onPressAction: row.activated(index)

            Rectangle {
                anchors.fill: parent
                anchors.margins: -2
                visible: card.ListView.isCurrentItem && strip.activeFocus
                radius: 6
                color: "transparent"
                border.width: 2
                border.color: Theme.colors.primary
            }

            Column {
                width: parent.width
                y: Theme.spacingSmall
                spacing: 4
                CoverImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: row.imageSize
                    radius: row.round ? row.imageSize / 2 : row.sizes.albumRadius
                    crop: true
                    cover: card.cover
                    placeholder: Rectangle {
                        color: Theme.coverPlaceholder
                        radius: row.round ? row.imageSize / 2 : row.sizes.albumRadius
                        Icon {
                            anchors.centerIn: parent
                            name: row.placeholderIcon
                            size: row.imageSize * 0.6
                            color: Theme.colors.primary
                            opacity: 0.65
                        }
                    }
                }
                Label {
                    width: parent.width
                    text: card.title
                    textFormat: Text.PlainText
                    horizontalAlignment: row.round ? Text.AlignHCenter : Text.AlignLeft
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: row.tv ? Theme.fontBody : Theme.fontSmall
                    color: Theme.colors.onSurface
                }
                Label {
                    visible: card.subtitle !== ""
                    width: parent.width
                    text: card.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: Theme.fontSmall
                    color: Theme.colors.onSurfaceVariant
                }
            }
            TapHandler {
                onTapped: {
                    strip.currentIndex = card.index
                    row.activated(card.index)
                }
            }
        }
    }
}
