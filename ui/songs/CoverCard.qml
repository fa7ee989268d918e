import QtQuick
import QtQuick.Controls
import Vantelo

// The focusable cover card of the library pages, for the keyboard and the
// remote as well as the pointer: a focused card grows to its full width,
// brightens its texts and can show a play icon over the cover.
FocusScope {
    id: root

    // Undefined shows the localised "Unknown".
    property var title
    property string subtitle
    property bool scrollIntoViewOnFocus: false
    // Undefined: no icon; true: the play icon; false: the open-list icon.
    property var showPlayIcon
    property var cover
    property real radius: 6
    property bool crop: false
    property Component placeholder
    readonly property bool focused: activeFocus
    readonly property string shownTitle: title === undefined || title === null ? L10n.texts.coverCardUnknown
                                                                               : String(title)

    signal tapped()

    width: 120
    implicitHeight: frame.implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: shownTitle
    Accessible.description: subtitle
    Accessible.onPressAction: root.tapped()
    Keys.onReturnPressed: root.tapped()
    Keys.onEnterPressed: root.tapped()
    Keys.onSpacePressed: root.tapped()
    Keys.onSelectPressed: root.tapped()

    onActiveFocusChanged: if (scrollIntoViewOnFocus) scrollIntoView()

    // Brings the card to the end of the nearest enclosing scrollable view.
    function scrollIntoView() {
        for (let view = root.parent; view; view = view.parent) {
            if (view instanceof Flickable) {
                const place = root.mapToItem(view.contentItem, 0, 0)
                if (view.contentWidth > view.width)
                    view.contentX = Math.max(0, Math.min(place.x + root.width - view.width,
                                                         view.contentWidth - view.width))
                if (view.contentHeight > view.height)
                    view.contentY = Math.max(0, Math.min(place.y + root.height - view.height,
                                                         view.contentHeight - view.height))
                return
            }
        }
    }

    Item {
        id: frame
        objectName: "cardFrame"
        readonly property real side: root.focused ? 0 : 8
        width: root.width
        implicitHeight: content.y + content.implicitHeight + 4

        Column {
            id: content
            objectName: "cardContent"
            x: frame.side
            y: frame.side
            width: root.width - 2 * frame.side
            Behavior on x { NumberAnimation { duration: 200 } }
            Behavior on y { NumberAnimation { duration: 200 } }
            Behavior on width { NumberAnimation { duration: 200 } }

            Item {
                width: content.width
                height: content.width

                Rectangle {
                    anchors.fill: parent
                    anchors.topMargin: 4
                    radius: root.radius
                    color: Theme.coverCardShadow
                    opacity: 0.5
                }

                CoverImage {
                    id: picture
                    objectName: "cardCover"
                    cover: root.cover
                    size: parent.width
                    radius: root.radius
                    crop: root.crop
                    placeholderColor: Theme.coverCardBackground
                    placeholder: Item {
                        Image {
                            anchors.centerIn: parent
                            width: parent.width * 0.6
                            height: width
                            sourceSize: Qt.size(width, height)
                            source: "qrc:/Vantelo/resources/app/app_icon.svg"
                        }
                        Loader {
                            anchors.fill: parent
                            sourceComponent: root.placeholder
                        }
                    }
                }

                Rectangle {
                    objectName: "cardPlayOverlay"
                    anchors.fill: parent
                    visible: root.focused && root.showPlayIcon !== undefined && root.showPlayIcon !== null
                    radius: root.radius
                    color: Theme.coverPlayOverlay

                    Rectangle {
                        anchors.centerIn: parent
                        width: 64
                        height: 64
                        radius: 32
                        color: Theme.coverPlayBadge
                        Icon {
                            objectName: "cardPlayIcon"
                            anchors.centerIn: parent
                            size: 48
                            name: root.showPlayIcon === true ? "play_arrow" : "playlist_play"
                            color: Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g, Theme.colors.primary.b, 0.8)
                        }
                    }
                }
            }

            Item { width: 1; height: 2 }

            Label {
                objectName: "cardTitle"
                textFormat: Text.PlainText
                width: content.width
                leftPadding: 8
                rightPadding: 8
                text: root.shownTitle
                font.pixelSize: 16
                color: root.focused ? Theme.coverCardText : Theme.coverCardTitle
                elide: Text.ElideRight
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                horizontalAlignment: Text.AlignHCenter
            }

            Label {
                objectName: "cardSubtitle"
                textFormat: Text.PlainText
                visible: root.subtitle !== ""
                width: content.width
                leftPadding: 8
                rightPadding: 8
                text: root.subtitle
                font.pixelSize: 14
                color: root.focused ? Theme.coverCardText : Theme.coverCardSubtitle
                elide: Text.ElideRight
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                horizontalAlignment: Text.AlignHCenter
            }

            Item { width: 1; height: 6 }
        }
    }

    TapHandler {
        onTapped: {
            root.forceActiveFocus()
            root.tapped()
        }
    }
}
