import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Vantelo

// A scroll view whose bars a screen reader can tell apart: the style's bars
// are unnamed, these are named after the view as AppScrollBar names them,
// in the style's places. Built on the template, so no unnamed bar of the
// style is made beside them.
T.ScrollView {
    id: view
    // The accessible name of the scrolled content.
    property string viewName: ""

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)

    ScrollBar.vertical: AppScrollBar {
        parent: view
        viewName: view.viewName
        x: view.mirrored ? 0 : view.width - width
        y: view.topPadding
        height: view.availableHeight
        active: view.ScrollBar.horizontal.active
    }
    ScrollBar.horizontal: AppScrollBar {
        parent: view
        viewName: view.viewName
        x: view.leftPadding
        y: view.height - height
        width: view.availableWidth
        active: view.ScrollBar.vertical.active
    }
}
