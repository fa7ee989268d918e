import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vantelo

// The frame of a routed page: on the desktop a title bar with the back button
// (while the router can pop) and the page's own actions; in television mode
// the television frame's centred title bar with `tvActions` over a darkened
// page. The page's content goes below either bar.
Page {
    id: frame
    property bool showBack: true
    // The page's own actions, at the end of the desktop title bar.
    property alias actions: actionRow.data
    // The title bar's items in television mode.
    property alias tvActions: tvBar.actions
    property color backgroundColor: Tv.active ? Theme.tvPageBackground : Theme.colors.surface
    signal backRequested()

    background: Rectangle { color: frame.backgroundColor }
    header: Tv.active ? tvTitleBar : desktopTitleBar

    property Item tvTitleBar: TvTitleBar {
        id: tvBar
        visible: frame.title !== ""
        title: frame.title
    }

    property Item desktopTitleBar: ToolBar {
        objectName: "pageTitleBar"
        background: Rectangle { color: Theme.colors.surface }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Theme.spacing
            spacing: Theme.spacing
            ToolButton {
                objectName: "backButton"
                visible: frame.showBack && typeof router !== "undefined" && router !== null && router.canPop()
                icon.source: "image://icon/arrow_back/" + String(Theme.colors.onSurface).slice(1)
                icon.color: Theme.colors.onSurface
                ToolTip.visible: hovered
                ToolTip.text: L10n.texts.back ?? ""
                Accessible.name: ToolTip.text
                Accessible.onPressAction: clicked()
                onClicked: {
                    frame.backRequested()
                    router.pop()
                }
            }
            Label {
                objectName: "pageTitle"
                Layout.fillWidth: true
                text: frame.title
                elide: Text.ElideRight
                font.pixelSize: Theme.fontTitle
                color: Theme.colors.onSurface
                Accessible.name: text
            }
            Row {
                id: actionRow
                spacing: Theme.spacingSmall
                // The bar's own foreground is meant for a coloured bar.
                Material.foreground: Theme.colors.primary
            }
        }
    }
}
