import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vantelo

// Lyrics candidates for the song that was playing, searched by title and
// artist; each previewed at the playback position. Save keeps the chosen
// one; the artist field's menu switches the source or disables lyrics.
AdaptivePageFrame {
    id: page
    objectName: "lyricsSearchPage"
    property var route: ({})
    property alias model: search
    title: L10n.texts.switchLyrics

    // The candidates' previews are drawn in the stored lyric style.
    LyricViewStyleSource {
        id: candidateStyle
        settings: AppSettings
    }

    LyricsSearchPageModel {
        id: search
        services: AppServices.lyricsPageServices
        uiState: SharedUiState
        settings: AppSettings
        query: page.route.extra ?? ({})
        onCloseRequested: if (AppServices.router !== null && AppServices.router.canPop()) router.pop()
    }
    Component.onCompleted: {
        Qt.callLater(search.pageOpened)
        search.search()
    }
    Component.onDestruction: search.pageClosed()

    actions: [
        Button {
            objectName: "lyricsSearchSaveAction"
            flat: true
            // The title bar tints its actions with the primary colour, which a word does not read well in.
            Material.foreground: Theme.colors.onSurface
            text: L10n.texts.lyricsSearchSave
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: search.save()
        }
    ]

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingLarge
        spacing: Theme.spacing

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing
            Icon {
                objectName: "lyricsSourceBadge"
                name: search.source === "custom" ? "link" : "library_music"
                size: 18
                color: Theme.colors.primary
                Accessible.role: Accessible.Graphic
                Accessible.name: search.source === "custom" ? "Custom API" : search.serverKind
            }
            TextField {
                id: titleField
                objectName: "lyricsTitleField"
                Layout.fillWidth: true
                placeholderText: L10n.texts.lyricsSearchTitleHint
                text: search.titleText
                onTextEdited: search.titleText = text
                onActiveFocusChanged: search.setFieldFocused(titleField.activeFocus || artistField.activeFocus)
                onAccepted: search.search()
                Accessible.name: L10n.texts.lyricsSearchTitle
            }
            AppIconButton {
                objectName: "lyricsSearchButton"
                iconName: "search"
                iconSize: 20
                text: L10n.texts.lyricsSearchRun
                onClicked: search.search()
            }
            TextField {
                id: artistField
                objectName: "lyricsArtistField"
                Layout.fillWidth: true
                placeholderText: L10n.texts.lyricsSearchArtistHint
                text: search.artistText
                onTextEdited: search.artistText = text
                onActiveFocusChanged: search.setFieldFocused(titleField.activeFocus || artistField.activeFocus)
                onAccepted: search.search()
                Accessible.name: L10n.texts.lyricsSearchArtist
            }
            AppIconButton {
                id: sourceMenuButton
                objectName: "lyricsSourceMenuButton"
                iconName: "more_vert"
                iconSize: 20
                text: L10n.texts.lyricsSearchMore
                onClicked: sourceMenu.popup(sourceMenuButton, 0, height)
            }
            ThemedMenu {
                id: sourceMenu
                objectName: "lyricsSourceMenu"
                title: L10n.texts.lyricsSearchMore
                MenuItem {
                    objectName: "switchDataSourceItem"
                    text: L10n.texts.lyricsSwitchSource
                    enabled: search.customAvailable
                    Accessible.name: text
                    onTriggered: search.switchDataSource()
                }
                MenuItem {
                    objectName: "disableLyricsItem"
                    text: L10n.texts.lyricsDisable
                    Accessible.name: text
                    onTriggered: search.disableLyrics()
                }
            }
        }

        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            visible: search.loading
            running: visible
        }

        ColumnLayout {
            objectName: "lyricsCandidates"
            visible: !search.loading
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: Theme.spacing

            TabBar {
                objectName: "lyricsCandidateTabs"
                visible: pager.count > 1
                Layout.fillWidth: true
                currentIndex: search.selectedIndex
                Repeater {
                    model: search
                    TabButton {
                        required property int index
                        required property string title
                        objectName: "lyricsCandidateTab" + index
                        text: title !== "" ? title : String(index + 1)
                        width: implicitWidth
                        Accessible.name: text
                        Accessible.onPressAction: clicked()
                        onClicked: pager.currentIndex = index
                    }
                }
            }
            ListView {
                id: pager
                objectName: "lyricsCandidatePager"
                Layout.fillWidth: true
                Layout.fillHeight: true
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                highlightMoveDuration: 250
                spacing: Theme.spacing
                clip: true
                model: search
                currentIndex: search.selectedIndex
                onCurrentIndexChanged: search.selectedIndex = currentIndex
                Accessible.name: L10n.texts.switchLyrics
                delegate: Item {
                    id: candidate
                    required property int index
                    required property string title
                    required property string artist
                    required property var lines
                    readonly property int current: search.previewPosition >= 0 ? search.currentLine(index) : -1
                    width: pager.width * 0.75
                    height: pager.height
                    ColumnLayout {
                        anchors.fill: parent
                        Label {
                            Layout.fillWidth: true
                            text: candidate.title
                            textFormat: Text.PlainText
                            font.bold: true
                            elide: Text.ElideRight
                            color: Theme.colors.onSurface
                            Accessible.name: text
                        }
                        Label {
                            Layout.fillWidth: true
                            text: candidate.artist
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.colors.onSurfaceVariant
                            Accessible.name: text
                        }
                        LyricLinesPreview {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            lines: candidate.lines
                            current: candidate.current
                            lyricStyle: candidateStyle
                        }
                    }
                }
            }
        }
    }

    footer: Pane {
        background: Rectangle { color: page.pageColor }
        Button {
            objectName: "lyricsSearchSaveButton"
            anchors.right: parent.right
            text: L10n.texts.lyricsSearchSave
            Accessible.name: text
            Accessible.onPressAction: clicked()
            onClicked: search.save()
        }
    }
}
