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
        menuLoader.entries = entries
        menuLoader.active = true
        menuLoader.item.popup()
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

    background: Rectangle {
        color: root.isCurrent ? Theme.cardShadow : (root.hovered ? Theme.panelPlaceholder : "transparent")
        radius: 8
    }

    // Rows are built by the hundred while a long list scrolls: the parts most
    // rows never show (selection button, playing bars, disc badge, marks) are
    // loaded only when shown.
    contentItem: Row {
        spacing: 16

        Item {
            objectName: "songNumber"
            width: 30
            height: parent.height

            Loader {
                active: root.selectionMode
                visible: active
                anchors.centerIn: parent
                sourceComponent: RoundButton {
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

            Loader {
                active: !root.selectionMode && root.isCurrent && root.isPlaying
                visible: active
                anchors.centerIn: parent
                sourceComponent: Row {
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
                anchors.centerIn: parent
                text: root.indexText
                font.pixelSize: 14
                elide: Text.ElideRight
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
                            color: Theme.coverCardText
                            font.pixelSize: 9
                        }
                    }
                }
            }
        }

        Column {
            width: parent.width - 30 - 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Text {
                objectName: "songTitle"
                width: parent.width
                text: root.title
                font.pixelSize: 16
                elide: Text.ElideRight
                maximumLineCount: 1
                color: root.isCurrent ? root.accent : (root.missing ? root.muted : Theme.colors.onSurface)
            }

            Row {
                width: parent.width
                spacing: 4

                Loader {
                    active: root.starred && root.showFavoriteMark
                    visible: active
                    anchors.verticalCenter: parent.verticalCenter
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
                    anchors.verticalCenter: parent.verticalCenter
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
                    visible: root.chipText !== ""
                    readonly property color edge: root.missing ? root.muted
                                                               : (root.known ? Qt.rgba(Theme.colors.primary.r,
                                                                                       Theme.colors.primary.g,
                                                                                       Theme.colors.primary.b, 0.7)
                                                                             : Theme.toastWarning)
                    width: chipLabel.implicitWidth + 8
                    height: chipLabel.implicitHeight + 2
                    radius: 6
                    color: "transparent"
                    border.width: 1
                    border.color: edge
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        id: chipLabel
                        objectName: "songChipText"
                        anchors.centerIn: parent
                        text: root.chipText
                        font.pixelSize: 10
                        color: root.missing ? root.muted : root.accent
                    }
                }
                Text {
                    objectName: "songSubtitle"
                    width: Math.max(0, parent.width - x)
                    text: root.subtitle
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: root.missing ? root.muted : Theme.colors.secondary
                    anchors.verticalCenter: parent.verticalCenter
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

    Loader {
        id: menuLoader
        property var entries: []
        active: false
        sourceComponent: SongTileMenu {
            objectName: "songMenu"
            entries: menuLoader.entries
            onChosen: (action, stars) => root.menuChosen(action, stars)
        }
    }
}
