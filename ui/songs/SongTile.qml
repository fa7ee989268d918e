import QtQuick
import QtQuick.Controls
import Vantelo

// One song row of every song list. Its texts come from the list's roles;
// the list decides what a tap does (play, or toggle the selection) and builds
// the menu a right click asks for (showMenu). A missing song is drawn muted
// and reacts to nothing.
ItemDelegate {
    id: root

    property string indexText
    property string title
    property string subtitle
    property string chipText
    property bool known: true
    property bool isCurrent: false
    property bool isPlaying: false
    property bool selected: false
    property bool selectionMode: false
    property bool missing: false
    property bool starred: false
    property bool downloaded: false
    property bool showFavoriteMark: true
    property bool played: false
    // The disc number's badge in an album list; empty for none.
    property string discText
    property bool doubleClickToPlay: false
    property bool powerSaveMode: false

    readonly property color accent: known ? Theme.colors.primary : Theme.toastWarning
    readonly property color muted: Theme.colors.outlineVariant

    signal tapped()
    signal menuRequested()
    signal menuChosen(int action, real stars)

    // Opens the row's menu at the pointer with the entries of songMenuForQml.
    function showMenu(entries) {
        if (rowMenu === null)
            rowMenu = menuComponent.createObject(root)
        rowMenu.entries = entries
        rowMenu.popup()
    }

    // The menu is built on the first right click rather than held by an
    // item in every row: rows are drawn by the hundred, menus seldom asked for.
    property var rowMenu: null
    readonly property Component menuComponent: Component {
        SongTileMenu {
            objectName: "songMenu"
            onChosen: (action, stars) => root.menuChosen(action, stars)
        }
    }

    height: 64
    leftPadding: 16
    rightPadding: 16
    topPadding: 8
    bottomPadding: 8
    hoverEnabled: !missing
    Accessible.name: title
    Accessible.description: subtitle
    Accessible.onPressAction: if (!missing) root.tapped()
    Keys.onReturnPressed: if (!missing) root.tapped()
    Keys.onMenuPressed: if (!missing) root.menuRequested()
    onActiveFocusChanged: if (activeFocus && ListView.view) ListView.view.positionViewAtIndex(index, ListView.Contain)

    // Nothing to draw for a plain row: no background item in the scene.
    background: Rectangle {
        visible: root.isCurrent || root.hovered
        color: root.isCurrent ? Theme.cardShadow : Theme.panelPlaceholder
        radius: 8
    }

    // Rows are built by the hundred and handed new roles many times a second
    // while a long list scrolls: the row is a flat set of items placed by
    // bindings (no positioners to lay out again), and the parts most rows
    // never show (selection button, playing bars, disc badge, marks) are
    // loaded only when shown.
    contentItem: Item {
        id: content

        readonly property bool favoriteShown: root.starred && root.showFavoriteMark
        readonly property bool chipShown: root.chipText !== ""
        // The second line: marks, chip and subtitle centred on one line.
        readonly property real lineHeight: Math.max(subtitleLabel.height, chipShown ? chip.height : 0,
                                                    favoriteShown || root.downloaded ? 12 : 0)
        readonly property real titleY: Math.floor((height - titleLabel.height - 4 - lineHeight) / 2)
        readonly property real lineY: titleY + titleLabel.height + 4
        readonly property real chipX: 46 + (favoriteShown ? 16 : 0) + (root.downloaded ? 16 : 0)

        // The number column (30 wide) shows the index, or in its place the
        // selection button or the playing bars: one loader for both.
        Loader {
            objectName: "songNumber"
            active: root.selectionMode || (root.isCurrent && root.isPlaying)
            visible: active
            x: Math.round(15 - width / 2)
            y: Math.round((content.height - height) / 2)
            sourceComponent: root.selectionMode ? selectButton : playingBars
        }
        Component {
            id: selectButton
            RoundButton {
                objectName: "songSelect"
                flat: true
                enabled: !root.missing
                icon.source: root.selected ? "image://icon/check_circle/" + String(Theme.colors.primary).slice(1) : ""
                icon.color: root.missing ? root.muted : Theme.colors.primary
                Accessible.name: root.title
                Accessible.onPressAction: root.tapped()
                onClicked: root.tapped()
                Rectangle {
                    visible: !root.selected
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    radius: 9
                    color: "transparent"
                    border.width: 2
                    border.color: root.missing ? root.muted : Theme.colors.primary
                }
            }
        }
        Component {
            id: playingBars
            Row {
                objectName: "songPlayingIndicator"
                spacing: 2
                Repeater {
                    model: 3
                    Rectangle {
                        width: 4
                        height: [10, 18, 14][index]
                        anchors.bottom: parent.bottom
                        color: root.accent
                    }
                }
            }
        }

        Text {
            id: indexLabel
            objectName: "songIndex"
            visible: !root.selectionMode && !(root.isCurrent && root.isPlaying)
            x: Math.floor(15 - implicitWidth / 2)
            y: Math.floor((content.height - implicitHeight) / 2)
            text: root.indexText
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: root.isCurrent ? root.accent : (root.played ? Theme.colors.secondary : Theme.toastSuccess)

            Loader {
                active: root.discText !== ""
                visible: active
                x: parent.width - 2
                y: -6
                sourceComponent: Rectangle {
                    objectName: "songDiscBadge"
                    width: Math.max(12, discLabel.implicitWidth + 6)
                    height: 12
                    radius: 6
                    color: Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g, Theme.colors.primary.b, 0.5)
                    Text {
                        id: discLabel
                        anchors.centerIn: parent
                        text: root.discText
                        textFormat: Text.PlainText
                        color: Theme.coverCardText
                        font.pixelSize: 9
                    }
                }
            }
        }

        Text {
            id: titleLabel
            objectName: "songTitle"
            x: 46
            y: content.titleY
            width: content.width - 46
            text: root.title
            textFormat: Text.PlainText
            font.pixelSize: 16
            elide: Text.ElideRight
            maximumLineCount: 1
            color: root.isCurrent ? root.accent : (root.missing ? root.muted : Theme.colors.onSurface)
        }

        Loader {
            active: content.favoriteShown
            visible: active
            x: 46
            y: content.lineY + Math.floor((content.lineHeight - 12) / 2)
            sourceComponent: Icon {
                objectName: "songFavoriteMark"
                name: "favorite"
                size: 12
                color: root.missing ? root.muted : Theme.toastError
            }
        }
        Loader {
            active: root.downloaded
            visible: active
            x: content.chipX - 16
            y: content.lineY + Math.floor((content.lineHeight - 12) / 2)
            sourceComponent: Icon {
                objectName: "songDownloadedMark"
                name: "download"
                size: 12
                color: root.missing ? root.muted : Theme.toastSuccess
            }
        }
        Rectangle {
            id: chip
            objectName: "songChip"
            visible: content.chipShown
            x: content.chipX
            y: content.lineY + Math.floor((content.lineHeight - height) / 2)
            width: chipLabel.implicitWidth + 8
            height: chipLabel.implicitHeight + 2
            radius: 6
            color: "transparent"
            border.width: 1
            border.color: root.missing ? root.muted
                                       : (root.known ? Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g,
                                                               Theme.colors.primary.b, 0.7)
                                                     : Theme.toastWarning)
            Text {
                id: chipLabel
                objectName: "songChipText"
                x: 4
                y: 1
                text: root.chipText
                textFormat: Text.PlainText
                font.pixelSize: 10
                color: root.missing ? root.muted : root.accent
            }
        }
        Text {
            id: subtitleLabel
            objectName: "songSubtitle"
            x: content.chipShown ? chip.x + chip.width + 4 : content.chipX
            y: content.lineY + Math.floor((content.lineHeight - height) / 2)
            width: Math.max(0, content.width - x)
            text: root.subtitle
            textFormat: Text.PlainText
            font.pixelSize: 12
            elide: Text.ElideRight
            maximumLineCount: 1
            color: root.missing ? root.muted : Theme.colors.secondary
        }
    }

    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: if (!root.missing && (!root.doubleClickToPlay || root.selectionMode)) root.tapped()
        onDoubleTapped: if (!root.missing && root.doubleClickToPlay && !root.selectionMode) root.tapped()
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: if (!root.missing) root.menuRequested()
    }
}
