import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The television frame's Libraries tab: six side entries on the left, the
// page of the chosen one beside them (all songs first). Arrow Right on the
// side list enters the page, Arrow Left in a page returns to the list; other
// arrows go on to the frame's own tab keys.
FocusScope {
    id: tabs
    objectName: "tvLibraryTabs"
    property real topPadding: 0
    property int currentIndex: 1
    // The tab is shown: its pages may be made.
    property bool shown: false
    readonly property var entries: [
        { label: L10n.texts.tvLibraryList, location: "/settings/libraries" },
        { label: L10n.texts.tvLibrarySongs, location: songsLocation("all_music", L10n.texts.tvLibrarySongs) },
        { label: L10n.texts.tvLibraryAlbums, location: "/albums" },
        { label: L10n.texts.tvLibraryArtists, location: "/artists" },
        { label: L10n.texts.tvLibraryFolders, location: songsLocation("folder", L10n.texts.tvLibraryRootFolder) },
        { label: L10n.texts.tvLibraryGenres, location: "/genres" }
    ]

    function songsLocation(type, title) {
        return "/songs?type=" + type + "&pageTitle=" + encodeURIComponent(title)
            + "&pageSubTitle=&id=&isSmartPlaylist=false&playlistVisible=false&playlistComment="
    }

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: tabs.topPadding + 20
        spacing: 16

        FocusScope {
            id: side
            objectName: "tvLibrarySide"
            Layout.preferredWidth: 200
            Layout.fillHeight: true
            focus: true
            Keys.onRightPressed: pageList.itemAt(tabs.currentIndex).forceActiveFocus()
            // Up and Down move along the list; Up on its first entry goes on to the frame.
            Keys.onDownPressed: (event) => {
                if (tabs.currentIndex < tabs.entries.length - 1)
                    entryList.itemAt(++tabs.currentIndex).forceActiveFocus()
            }
            Keys.onUpPressed: (event) => {
                if (tabs.currentIndex > 0)
                    entryList.itemAt(--tabs.currentIndex).forceActiveFocus()
                else
                    event.accepted = false
            }
            Column {
                x: 16
                width: parent.width - 16
                spacing: 8
                Repeater {
                    id: entryList
                    model: tabs.entries
                    delegate: FocusButton {
                        required property var modelData
                        required property int index
                        objectName: "tvLibraryEntry"
                        width: parent.width
                        text: modelData.label
                        selected: index === tabs.currentIndex
                        focus: index === tabs.currentIndex
                        onClicked: tabs.currentIndex = index
                        onActiveFocusChanged: if (activeFocus) tabs.currentIndex = index
                    }
                }
            }
        }

        StackLayout {
            id: pages
            objectName: "tvLibraryPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex
            Keys.onLeftPressed: side.forceActiveFocus()
            Repeater {
                id: pageList
                model: tabs.entries
                delegate: TvRoutePage {
                    required property var modelData
                    required property int index
                    location: modelData.location
                    wanted: tabs.shown && index === tabs.currentIndex
                }
            }
        }
    }
}
