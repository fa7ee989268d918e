import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The "songs" route in television mode: on the left the list's cover, the
// album's artists, "Play All" and "Shuffle Play"; on the right the play bar
// above the rows. Embedded in the library tabs (the route carries
// "embedded") it has no title and no header, and the two buttons lead the
// play bar. The remote's arrows move between the three sections once the
// focused control has nowhere to go inside its own.
AdaptivePageFrame {
    id: page
    objectName: "tvSongListPage"
    property var route: ({})
    readonly property bool embedded: route.embedded === true
    property var services: AppServices.songsPageServices
    readonly property var controller: pageModel.controller
    readonly property var list: pageModel.list
    readonly property var songsModel: pageModel
    title: !embedded && controller ? controller.pageTitle : ""

    TvSongListPageModel {
        id: pageModel
        services: page.services
        query: page.route.queryParameters ?? ({})
        embedded: page.embedded
        pageVisible: page.visible && page.width > 0 && page.height > 0
    }

    // The mark of the playing row follows the player.
    Connections {
        target: AppServices.pageShell.nowPlaying
        function onChanged() { pageModel.refreshCurrentSong() }
    }

    readonly property var sections: [header, playBar, listSection]

    // Whether the page moves the focus between its sections on `key` (at its
    // release): a frame around the page leaves such a key to it.
    function movesOn(key) {
        for (const section of sections)
            if (section.activeFocus)
                return pageModel.sectionAfterKey(section.number, key) >= 0
        return false
    }

    function focusSection(number) {
        const section = sections[number]
        if (section && section.visible)
            section.forceActiveFocus()
    }

    // A section's key rules: a press its controls left alone is remembered
    // with where the focus was; its release asks for another section
    // (sectionWanted) when the focus has not moved meanwhile.
    component PageSection: FocusScope {
        id: section
        required property int number
        required property TvSongListPageModel rules
        // Which of the section's controls has the focus (the row, in the list).
        property var focusToken: Window.activeFocusItem
        property int pendingKey: 0
        property var pendingToken
        // The section got the focus with none of its controls holding it.
        signal entered()
        signal sectionWanted(int target)

        activeFocusOnTab: false
        onActiveFocusChanged: if (activeFocus && Window.activeFocusItem === section) section.entered()
        Keys.onPressed: event => {
            section.pendingKey = event.key
            section.pendingToken = section.focusToken
        }
        Keys.onReleased: event => {
            const key = section.pendingKey
            section.pendingKey = 0
            if (key !== event.key || section.pendingToken !== section.focusToken)
                return
            const target = section.rules.sectionAfterKey(section.number, event.key)
            if (target < 0)
                return
            section.sectionWanted(target)
            event.accepted = true
        }
    }

    FocusScope {
        id: body
        anchors.fill: parent
        focus: true
        onActiveFocusChanged: if (activeFocus && Window.activeFocusItem === body)
                                  Qt.callLater(() => page.focusSection(pageModel.firstSection))

        RowLayout {
            anchors.fill: parent
            spacing: 0

            PageSection {
                id: header
                objectName: "tvSongListHeader"
                number: TvSongListPageModel.HeaderSection
                rules: pageModel
                onSectionWanted: target => page.focusSection(target)
                onEntered: (pageModel.headerFocusIndex === 0 ? headerPlayAll : headerShuffle).forceActiveFocus()
                visible: !page.embedded
                Layout.preferredWidth: body.width / 2
                Layout.fillHeight: true

                ColumnLayout {
                    id: headerColumn
                    anchors.centerIn: parent
                    width: parent.width - 2 * Theme.spacingLarge
                    spacing: 0
                    // As large as the screen asks, within the header.
                    readonly property real coverSide: Math.min(pageModel.coverSide(page.Window.width, page.Window.height),
                                                               width, Math.max(0, header.height - 140))

                    Item {
                        Layout.alignment: Qt.AlignHCenter
                        implicitWidth: headerColumn.coverSide
                        implicitHeight: headerColumn.coverSide
                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: -2
                            anchors.topMargin: 0
                            anchors.bottomMargin: -4
                            radius: 10
                            color: Theme.cardShadow
                        }
                        CoverImage {
                            id: headerCover
                            objectName: "tvSongListCover"
                            size: headerColumn.coverSide
                            radius: 8
                            cover: pageModel.cover
                            placeholder: Item {
                                Icon {
                                    anchors.centerIn: parent
                                    name: "album"
                                    size: headerCover.size / 2
                                    color: Theme.colors.primary
                                    opacity: 0.65
                                }
                            }
                            // A new cover fades in.
                            onCoverChanged: fadeIn.restart()
                            NumberAnimation on opacity {
                                id: fadeIn
                                from: 0
                                to: 1
                                duration: 300
                                running: false
                            }
                        }
                    }

                    Button {
                        objectName: "tvSongListArtists"
                        visible: page.controller !== null && page.controller.hasAlbum
                        Layout.topMargin: 8
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: headerColumn.width
                        flat: true
                        focusPolicy: Qt.NoFocus
                        text: pageModel.albumArtists
                        contentItem: Label {
                            text: parent.text
                            textFormat: Text.PlainText
                            font.pixelSize: 16
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignHCenter
                            color: Theme.colors.onSurface
                        }
                        Accessible.name: text
                        Accessible.onPressAction: clicked()
                        onClicked: pageModel.openHeaderArtist()
                    }

                    RowLayout {
                        Layout.topMargin: 20
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 8
                        FocusButton {
                            id: headerPlayAll
                            objectName: "tvSongListPlayAll"
                            text: L10n.texts.songsPlayAll
                            iconName: "play_arrow"
                            shrink: true
                            KeyNavigation.right: headerShuffle
                            onClicked: pageModel.playWithMode(false)
                        }
                        FocusButton {
                            id: headerShuffle
                            objectName: "tvSongListShufflePlay"
                            text: L10n.texts.songsShufflePlay
                            iconName: "shuffle"
                            shrink: true
                            KeyNavigation.left: headerPlayAll
                            onClicked: pageModel.playWithMode(true)
                        }
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0

                PageSection {
                    id: playBar
                    objectName: "tvSongListPlayBar"
                    number: TvSongListPageModel.PlayBarSection
                    rules: pageModel
                    onSectionWanted: target => page.focusSection(target)
                    onEntered: barPlayAll.forceActiveFocus()
                    Layout.fillWidth: true
                    implicitHeight: page.embedded ? playBarRow.implicitHeight + 2 * Theme.spacing : 0
                    visible: page.embedded

                    RowLayout {
                        id: playBarRow
                        anchors.fill: parent
                        anchors.margins: Theme.spacing
                        spacing: 8
                        FocusButton {
                            id: barPlayAll
                            objectName: "tvSongListBarPlayAll"
                            text: L10n.texts.songsPlayAll
                            iconName: "play_arrow"
                            shrink: true
                            KeyNavigation.right: barShuffle
                            onClicked: pageModel.playWithMode(false)
                        }
                        FocusButton {
                            id: barShuffle
                            objectName: "tvSongListBarShufflePlay"
                            text: L10n.texts.songsShufflePlay
                            iconName: "shuffle"
                            shrink: true
                            KeyNavigation.left: barPlayAll
                            onClicked: pageModel.playWithMode(true)
                        }
                        Item { Layout.fillWidth: true }
                    }
                }

                PageSection {
                    id: listSection
                    objectName: "tvSongListRows"
                    number: TvSongListPageModel.ListSection
                    rules: pageModel
                    focusToken: rows.currentIndex
                    onSectionWanted: target => page.focusSection(target)
                    onEntered: rows.forceActiveFocus()
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    SongRows {
                        id: rows
                        anchors.fill: parent
                        anchors.rightMargin: 16
                        focus: true
                        pageModel: page.songsModel
                        favoriteMarks: page.controller ? page.controller.listType !== "starred_music" : true
                        Accessible.name: page.controller && page.controller.pageTitle !== ""
                                         ? page.controller.pageTitle : L10n.texts.songsList
                    }

                    BusyIndicator {
                        objectName: "tvSongListLoading"
                        anchors.centerIn: parent
                        visible: rows.count === 0 && page.list !== null && page.list.listLoading
                        running: visible
                        Accessible.name: L10n.texts.songsList
                    }
                }
            }
        }
    }
}
