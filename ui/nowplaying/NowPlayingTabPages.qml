import QtQuick
import QtQuick.Layouts
import Vantelo

// The page's tabs: suggestions, the turning cover, the lyrics. The wide
// layout has no cover tab: its second tab is the lyrics.
StackLayout {
    id: tabs
    required property NowPlayingController controller
    required property ControlBarModel bar
    property Component lyricsPage: null
    property bool shown: true
    readonly property bool wide: controller.wide
    currentIndex: wide && controller.tabIndex === 1 ? 2 : controller.tabIndex
    SongSuggestionsPanel {
        objectName: "suggestionsTab"
    }
    Loader {
        active: !tabs.wide
        sourceComponent: NowPlayingDisc {
            objectName: "coverTabDisc"
            controller: tabs.controller
            bar: tabs.bar
            shown: tabs.shown
        }
    }
    Loader {
        objectName: "lyricsTab"
        active: tabs.lyricsPage !== null
        sourceComponent: tabs.lyricsPage
    }
}
