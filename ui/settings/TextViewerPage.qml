import QtQuick
import QtQuick.Controls
import Vantelo

// A long text under a title, for reading and copying. Takes the keyboard
// focus on opening: releasing Arrow Up or Down scrolls by 100 pixels.
AdaptivePageFrame {
    id: page
    objectName: "textViewerPage"
    property var route: ({})
    title: viewer.title

    TextViewerModel {
        id: viewer
        route: page.route
    }

    Flickable {
        id: flick
        objectName: "textViewerFlick"
        anchors.fill: parent
        focus: true
        clip: true
        contentWidth: width
        contentHeight: body.height + 32 + ListEnd.bottomBarInset
        boundsBehavior: Flickable.StopAtBounds
        Accessible.name: page.title
        ScrollBar.vertical: AppScrollBar { viewName: page.title }

        Keys.onReleased: (event) => {
            const delta = viewer.scrollDeltaForRelease(event.key, event.isAutoRepeat)
            if (delta === 0)
                return
            contentY = Math.max(0, Math.min(contentY + delta, Math.max(0, contentHeight - height)))
            event.accepted = true
        }

        TextEdit {
            id: body
            objectName: "textViewerText"
            x: 16
            y: 16
            width: flick.width - 32
            readOnly: true
            selectByMouse: true
            selectByKeyboard: true
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            font.pixelSize: 16
            color: Theme.colors.onSurface
            text: viewer.text
            Accessible.role: Accessible.StaticText
            Accessible.name: page.title
            Accessible.description: text
        }
    }
    Component.onCompleted: flick.forceActiveFocus()
}
