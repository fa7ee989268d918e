import QtQuick
import QtQuick.Controls
import Vantelo

// The television now-playing row of similar songs, driven by left and right;
// every other key goes back to the page through `otherKey`. Activating a
// song plays it at once. A list with another first song starts over at it.
FocusScope {
    id: row
    objectName: "tvSimilarSongsRow"
    property bool itemFlag: false
    property var suggestions: AppServices.suggestions
    readonly property alias currentIndex: list.currentIndex
    // The song that has or last had the focus; kept over list updates.
    property int position: 0
    signal otherKey(var event)

    implicitHeight: list.count > 0 ? 150 : 0
    activeFocusOnTab: list.count > 0

    TvSimilarSongsModel {
        id: model
        suggestions: row.suggestions
        onListKeyChanged: {
            row.position = 0
            list.currentIndex = 0
            list.positionViewAtBeginning()
        }
    }

    Connections {
        target: model.songs
        function onModelReset() { list.currentIndex = Math.min(row.position, list.count - 1) }
    }

    ListView {
        id: list
        objectName: "tvSimilarSongsList"
        anchors.fill: parent
        orientation: ListView.Horizontal
        leftMargin: 16
        rightMargin: 16
        spacing: 16
        focus: true
        model: model.songs
        visible: count > 0
        highlightMoveDuration: 0
        keyNavigationEnabled: false
        Accessible.role: Accessible.List
        Accessible.name: L10n.texts.nowPlayingTabRecommend

        Keys.onPressed: event => {
            if (event.key === Qt.Key_Right) {
                if (row.position < count - 1)
                    currentIndex = ++row.position
            } else if (event.key === Qt.Key_Left) {
                if (row.position > 0)
                    currentIndex = --row.position
                else
                    positionViewAtBeginning()
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                model.play(currentIndex)
            } else {
                row.otherKey(event)
                return
            }
            event.accepted = true
        }

        delegate: HomeCard {
            required property int index
            required property string title
            required property string subtitle
            required property var cover
            objectName: "tvSimilarSong"
            cardTitle: title
            cardSubtitle: subtitle
            cardCover: cover
            focused: ListView.isCurrentItem && list.activeFocus
            onActivated: {
                row.position = index
                list.currentIndex = index
                model.play(index)
            }
        }
    }
}
