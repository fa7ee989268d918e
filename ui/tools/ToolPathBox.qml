import QtQuick
import QtQuick.Controls
import Vantelo

// A path or a shell command in a small box, selectable, read as plain text;
// the part `marked` between `before` and `after` is underlaid in light red.
Rectangle {
    id: box
    property string before
    property string marked
    property string after
    readonly property alias text: edit.text
    radius: 4
    color: Theme.dark ? Theme.toolPathDark : Theme.toolPathLight
    implicitHeight: edit.implicitHeight + 2 * Theme.spacing
    Accessible.role: Accessible.StaticText
    Accessible.name: edit.text

    // Rectangles under the marked characters, line by line.
    function markRects(width, text) {
        if (marked === "" || width <= 0)
            return []
        const start = edit.positionToRectangle(before.length)
        const end = edit.positionToRectangle(before.length + marked.length)
        if (start.y === end.y)
            return [{ x: start.x, y: start.y, w: end.x - start.x, h: start.height }]
        const rects = [{ x: start.x, y: start.y, w: width - start.x, h: start.height }]
        if (end.y > start.y + start.height)
            rects.push({ x: 0, y: start.y + start.height, w: width, h: end.y - start.y - start.height })
        rects.push({ x: 0, y: end.y, w: end.x, h: end.height })
        return rects
    }

    Item {
        anchors.fill: edit
        Repeater {
            model: box.markRects(edit.width, edit.text)
            Rectangle {
                objectName: "toolCommandMark"
                required property var modelData
                x: modelData.x
                y: modelData.y
                width: modelData.w
                height: modelData.h
                color: Theme.dark ? Theme.toolCommandMarkDark : Theme.toolCommandMark
            }
        }
    }
    TextEdit {
        id: edit
        objectName: "toolPathText"
        x: Theme.spacing
        y: Theme.spacing
        width: box.width - 2 * Theme.spacing
        text: box.before + box.marked + box.after
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.WrapAnywhere
        color: Theme.colors.onSurface
        selectionColor: Theme.colors.primary
        selectedTextColor: Theme.colors.onPrimary
        font.family: "monospace"
        font.pixelSize: Theme.fontSmall
        activeFocusOnPress: false
    }
}
