import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// One section of the suggestion panel: its title, then a spinner while the
// first suggestions load, "No Data" when none were found, else a row per
// song. A row plays its song at once; its button (only for a song not yet
// queued) queues the song to play next.
ColumnLayout {
    id: section
    required property string title
    required property SuggestionSongList songs
    required property SongSuggestionsModel panel

    spacing: 0

    Label {
        objectName: "suggestionSectionTitle"
        Layout.fillWidth: true
        Layout.leftMargin: Theme.spacingLarge
        Layout.topMargin: Theme.spacing
        Layout.bottomMargin: Theme.spacingSmall
        text: section.title
        font.pixelSize: Theme.fontLarge
        font.bold: true
        color: Theme.colors.onSurface
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    BusyIndicator {
        objectName: "suggestionSectionLoading"
        Layout.alignment: Qt.AlignHCenter
        visible: section.songs.count === 0 && section.songs.loading
        running: visible
        Accessible.name: section.title
    }

    Label {
        objectName: "suggestionSectionNoData"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 16
        Layout.bottomMargin: 16
        visible: section.songs.count === 0 && !section.songs.loading
        text: L10n.texts.songsNoData
        opacity: 0.6
        color: Theme.colors.onSurface
        Accessible.name: text
    }

    Repeater {
        model: section.songs
        delegate: ItemDelegate {
            id: row
            required property int index
            required property string title
            required property string subtitle
            required property var cover
            required property bool queued

            objectName: "suggestionRow"
            Layout.fillWidth: true
            focusPolicy: Qt.StrongFocus
            Accessible.name: title
            Accessible.description: subtitle
            Accessible.onPressAction: clicked()
            onClicked: section.panel.play(section.songs, index)
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()

            contentItem: RowLayout {
                spacing: Theme.spacing
                CoverImage {
                    size: 48
                    cover: row.cover
                    placeholder: Icon {
                        name: "music_note"
                        size: Theme.iconSize
                        color: Theme.mutedText
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        objectName: "suggestionTitle"
                        Layout.fillWidth: true
                        text: row.title
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        color: Theme.colors.onSurface
                    }
                    Label {
                        objectName: "suggestionSubtitle"
                        Layout.fillWidth: true
                        text: row.subtitle
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        opacity: 0.6
                        font.pixelSize: Theme.fontSmall
                        color: Theme.colors.onSurface
                    }
                }
                ToolButton {
                    objectName: "suggestionPlayNext"
                    visible: !row.queued
                    icon.source: "image://icon/playlist_play/" + String(Theme.colors.onSurface).slice(1)
                    icon.color: Theme.colors.onSurface
                    Accessible.name: L10n.texts.songMenuPlayNext + ": " + row.title
                    Accessible.onPressAction: clicked()
                    ToolTip.visible: hovered
                    ToolTip.text: L10n.texts.songMenuPlayNext
                    onClicked: section.panel.playNext(section.songs, row.index)
                }
            }
        }
    }
}
