import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// What is playing, one page per queue song: title over artist and album, or
// the lyric lines on the playing page. It follows the queue by jumping to the
// playing song's page; the user cannot drag it.
ListView {
    id: strip
    objectName: "nowPlayingInfo"
    required property NowPlayingInfoModel info
    property bool compact: false
    orientation: ListView.Horizontal
    interactive: false
    clip: true
    highlightMoveDuration: 0
    model: info
    currentIndex: info.currentPage
    onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Beginning)
    Component.onCompleted: positionViewAtIndex(currentIndex, ListView.Beginning)
    Accessible.name: L10n.texts.routeNowPlaying

    delegate: ColumnLayout {
        id: page
        required property string topText
        required property bool topIsTitle
        required property string bottomText
        width: strip.width
        height: strip.height
        spacing: 2

        Item { Layout.fillHeight: true }
        MarqueeText {
            objectName: "infoTopLine"
            Layout.fillWidth: true
            visible: page.topIsTitle
            text: page.topText
            font.bold: true
            color: Theme.colors.onSurface
        }
        Label {
            objectName: "infoTopLine"
            Layout.fillWidth: true
            visible: !page.topIsTitle
            text: page.topText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: strip.compact ? 12 : 14
            color: Theme.colors.onSurfaceVariant
        }
        Label {
            objectName: "infoBottomLine"
            Layout.fillWidth: true
            visible: page.topIsTitle
            text: page.bottomText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: strip.compact ? 12 : 14
            color: Theme.colors.onSurfaceVariant
        }
        MarqueeText {
            objectName: "infoBottomLine"
            Layout.fillWidth: true
            visible: !page.topIsTitle
            text: page.bottomText
            font.bold: true
            color: Theme.colors.onSurface
        }
        Item { Layout.fillHeight: true }
    }
}
