import QtQuick
import Vantelo

// The in-window layer of sheets and dialogs: a dimming barrier that closes
// the panel when tapped, and the panel, floating centred or docked as a sheet
// at the bottom (portrait) or the right (landscape), which can be dragged away.
Item {
    id: layer
    objectName: "panelLayer"
    required property PanelController controller
    readonly property bool portrait: width < height
    readonly property bool centered: portrait ? controller.centeredInPortrait : controller.centeredInLandscape
    property real dragOffset: 0
    // 0 hidden .. 1 shown; drives the fade and the slide.
    property real shown: controller.visible ? 1 : 0

    anchors.fill: parent
    visible: controller.present
    z: 900

    Behavior on shown { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }

    // The keyboard works the panel while it shows; once it closes, the
    // control that had the focus before (the row that opened it) has it again.
    property Item focusBefore: null
    property Item lastFocusOutside: null
    readonly property Item activeFocusItem: Window.activeFocusItem
    onActiveFocusItemChanged: if (activeFocusItem && !holdsFocus(activeFocusItem)) lastFocusOutside = activeFocusItem
    readonly property bool panelShown: controller.visible
    onPanelShownChanged: {
        if (panelShown || !focusBefore)
            return
        const before = focusBefore
        focusBefore = null
        if (before.visible)
            before.forceActiveFocus(Qt.OtherFocusReason)
    }
    function holdsFocus(item) {
        for (let at = item; at; at = at.parent)
            if (at === panel)
                return true
        return false
    }

    // Esc closes the top panel, as a tap on the barrier does.
    Shortcut {
        sequences: [StandardKey.Cancel]
        enabled: layer.controller.visible
        onActivated: layer.controller.closeTopRoute()
    }

    Rectangle {
        objectName: "panelBarrier"
        anchors.fill: parent
        color: layer.controller.visible ? "#61000000" : "#00000000"
        Behavior on color { ColorAnimation { duration: 200 } }
        Accessible.role: Accessible.Button
        Accessible.name: L10n.texts.close
        Accessible.onPressAction: layer.controller.closeTopRoute()
        MouseArea {
            anchors.fill: parent
            onClicked: layer.controller.closeTopRoute()
        }
    }

    Loader {
        id: panel
        objectName: "panelContent"
        sourceComponent: layer.controller.content
        opacity: layer.shown
        readonly property real slide: (1 - layer.shown) * 50 + layer.dragOffset
        x: layer.centered ? (layer.width - width) / 2
                          : (layer.portrait ? (layer.width - width) / 2 : layer.width - width + slide)
        y: layer.centered || !layer.portrait ? (layer.height - height) / 2 + (layer.centered ? slide : 0)
                                             : layer.height - height + slide
        // Taps on the panel stay on the panel.
        MouseArea { anchors.fill: parent; z: -1 }

        onLoaded: {
            layer.focusBefore = layer.lastFocusOutside
            // A dialog may have given the focus to a control of its own already.
            if (!layer.holdsFocus(layer.Window.activeFocusItem))
                panel.item.forceActiveFocus(Qt.OtherFocusReason)
        }

        DragHandler {
            enabled: !layer.centered
            target: null
            xAxis.enabled: !layer.portrait
            yAxis.enabled: layer.portrait
            property real last: 0
            onActiveChanged: {
                if (active) {
                    last = 0
                    return
                }
                const velocity = layer.portrait ? centroid.velocity.y : centroid.velocity.x
                if (layer.controller.dismissesOnRelease(layer.dragOffset, velocity))
                    layer.controller.closeTopRoute()
                springBack.restart()
            }
            onTranslationChanged: {
                const total = layer.portrait ? translation.y : translation.x
                layer.dragOffset = layer.controller.dragOffset(layer.dragOffset, total - last)
                last = total
            }
        }
    }

    Timer {
        id: springBack
        interval: 200
        onTriggered: layer.dragOffset = 0
    }
}
