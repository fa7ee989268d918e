import QtQuick
import QtQuick.Controls
import Vantelo

// One song row of every song list. Its texts come from the list's roles;
// the list decides what a tap does (play, or toggle the selection) and builds
// the menu a right click asks for (showMenu). A missing song is drawn muted
// and reacts to nothing.
ItemDelegate {
    id: root

    // The row's texts and marks go straight to the item that draws them.
    property alias indexText: labels.indexText
    property alias title: labels.title
    property alias subtitle: labels.subtitle
    property alias chipText: labels.chipText
    property alias known: labels.known
    property alias isCurrent: labels.current
    property bool isPlaying: false
    property bool selected: false
    property bool selectionMode: false
    property alias missing: labels.missing
    property alias starred: labels.starred
    property alias downloaded: labels.downloaded
    property alias showFavoriteMark: labels.showFavoriteMark
    property alias played: labels.played
    // The disc number's badge in an album list; empty for none.
    property alias discText: labels.discText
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
    // while a long list scrolls: one item lays out and draws the number,
    // texts, marks and chip, and the parts most rows never show (selection
    // button, playing bars) are loaded only when shown.
    contentItem: SongTileLabels {
        id: labels
        objectName: "songLabels"
        indexShown: !root.selectionMode && !(root.isCurrent && root.isPlaying)

        // The number column (30 wide) shows the index, or in its place the
        // selection button or the playing bars: one loader for both.
        Loader {
            objectName: "songNumber"
            active: !labels.indexShown
            visible: active
            x: Math.round(15 - width / 2)
            y: Math.round((labels.height - height) / 2)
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
