import QtQuick
import QtQuick.Controls
import Vantelo

// A television page: a darkened background (black at 60 % unless the page
// gives a colour) and, only when there is a title, the centred title bar.
Page {
    id: frame
    objectName: "tvPageFrame"
    property color backgroundColor: Theme.tvPageBackground
    property alias actions: titleBar.actions

    background: Rectangle { objectName: "tvPageBackground"; color: frame.backgroundColor }
    header: TvTitleBar {
        id: titleBar
        visible: frame.title !== ""
        title: frame.title
    }
}
