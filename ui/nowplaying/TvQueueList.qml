import QtQuick
import QtQuick.Controls
import Vantelo

// The television play queue: one song card per queued song in play order,
// the current one marked. Left and right move between the cards; Up leaves
// the strip through `leaveUp`, Down goes to the page (`leaveDown`).
// Activating a card's cover toggles pause on the current song and plays
// any other at once.
FocusScope {
    id: strip
    objectName: "tvQueueList"
    required property NowPlayingServices services
    property var covers: AppServices.coverServices
    property bool embedded: false
    property bool playing: false
    signal leaveUp()
    signal leaveDown()

    PlayQueueModel { id: queue; services: strip.services; settings: AppSettings }

    function arrowKey(key) {
        if (key === Qt.Key_Up)
            strip.leaveUp()
        else if (key === Qt.Key_Down)
            strip.leaveDown()
        else
            list.currentIndex = 0
    }

    ListView {
        id: list
        objectName: "tvQueueCards"
        anchors.fill: parent
        orientation: ListView.Horizontal
        leftMargin: 32
        rightMargin: 32
        spacing: 16
        focus: true
        clip: true
        model: queue
        currentIndex: Math.max(0, queue.currentIndex)
        highlightMoveDuration: 0
        keyNavigationEnabled: false
        Accessible.role: Accessible.List
        Accessible.name: L10n.texts.npPlayQueue

        delegate: SongCard {
            required property int index
            width: Math.min(list.height * 0.75, 260)
            height: list.height
            focus: ListView.isCurrentItem
            playing: strip.playing
            textColor: "white"
            secondaryColor: "#B3FFFFFF"
            song: SongCardModel {
                services: strip.services
                covers: strip.covers
                router: AppServices.router
                uiState: SharedUiState
                queueIndex: index
            }
            coverTap: () => queue.activate(index)
            onKeyLeft: (key) => {
                if (key === Qt.Key_Right && index < list.count - 1)
                    list.currentIndex = index + 1
                else if (key === Qt.Key_Left && index > 0)
                    list.currentIndex = index - 1
                else if (key !== Qt.Key_Left && key !== Qt.Key_Right)
                    strip.arrowKey(key)
            }
        }
    }
}
