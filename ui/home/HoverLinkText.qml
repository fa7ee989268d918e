import QtQuick
import QtQuick.Controls

// A one-line name that is also a link: a hand cursor, underlined while the
// pointer is over it, an ellipsis when it does not fit. The caller adds the tap.
Label {
    id: link
    objectName: "hoverLinkText"
    readonly property bool hovered: hover.hovered
    maximumLineCount: 1
    elide: Text.ElideRight
    font.underline: hover.hovered
    Accessible.role: Accessible.Link
    Accessible.name: text

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
}
