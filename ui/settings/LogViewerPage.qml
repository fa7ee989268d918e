import QtQuick
import QtQuick.Controls
import Vantelo

// "Latest Log": the newest day's log, scrolled to the end, selectable.
Page {
    id: page
    objectName: "logViewerPage"
    property real bottomBarInset: 0
    property var route: ({})
    title: viewer.title

    LogViewerModel { id: viewer }

    Flickable {
        id: flick
        objectName: "logFlick"
        anchors.fill: parent
        focus: true
        clip: true
        contentWidth: width
        contentHeight: logText.height + page.bottomBarInset
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: AppScrollBar {
            viewName: page.title
            onPressedChanged: if (pressed) flick.keepsToEnd = false
        }

        // The log opens at its end. Its height is known only once the text is
        // laid out (and changes again with the width), so the view keeps to
        // the end on every change of it until the reader scrolls.
        property bool keepsToEnd: true
        onContentHeightChanged: if (keepsToEnd) scrollToEnd()
        onHeightChanged: if (keepsToEnd) scrollToEnd()
        onMovementStarted: keepsToEnd = false

        function scrollBy(delta) {
            contentY = Math.max(0, Math.min(contentY + delta, Math.max(0, contentHeight - height)))
        }
        function scrollToEnd() { contentY = Math.max(0, contentHeight - height) }

        Keys.onPressed: (event) => {
            const delta = viewer.scrollDeltaForKey(event.key)
            if (delta !== 0) {
                keepsToEnd = false
                scrollBy(delta)
                event.accepted = true
            }
        }

        TextEdit {
            id: logText
            objectName: "logText"
            width: flick.width
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font.pixelSize: 16
            // TextEdit has no line height of its own: the model wraps the log in
            // escaped rich text that sets it.
            textFormat: TextEdit.RichText
            text: viewer.richText
        }
    }

    // Read once the page is up, so it shows at once.
    Component.onCompleted: Qt.callLater(viewer.load)
}
