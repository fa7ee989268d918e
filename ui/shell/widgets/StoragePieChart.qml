import QtQuick
import Vantelo

// A pie chart whose sections change smoothly: each new set of sections
// animates from what is drawn to the new values in `duration`. `chartData`:
// { sections: [{ value, color, title, label }], centerSpaceRadius, sectionsSpace,
//   touch: { enabled (true), growth (6) }, labelSize (16), touchedLabelSize (25) }.
// A section's `label`, when not empty, is drawn bold in white on it.
// Touching a section (pointer over it or pressed, or the arrow keys while
// the chart has focus) marks it in `touchedIndex` and draws it `growth`
// further out; the storage page reacts to `touchedIndex`.
Canvas {
    id: chart
    objectName: "storagePieChart"
    property var chartData: ({ sections: [] })
    // The touched section, -1 for none.
    property int touchedIndex: -1
    readonly property bool touchEnabled: chartData.touch?.enabled ?? true
    readonly property real touchGrowth: touchEnabled ? (chartData.touch?.growth ?? 6) : 0
    readonly property real outerRadius: Math.max(0, Math.min(width, height) / 2 - touchGrowth)
    readonly property real innerRadius: Math.min(chartData.centerSpaceRadius ?? 0, outerRadius)
    property int duration: 150
    property int easing: Easing.InOutCubic
    // The values on screen (the tween's current value); read by tests and screen readers.
    readonly property var drawnValues: d.current
    readonly property bool animating: tween.running

    Accessible.role: Accessible.Chart
    Accessible.name: (chartData.sections ?? []).map(s => s.title ?? "").filter(t => t !== "").join(", ")
    Accessible.description: touchedIndex >= 0 ? (chartData.sections?.[touchedIndex]?.title ?? "") : ""
    activeFocusOnTab: touchEnabled

    function touchAt(x, y) {
        touchedIndex = touchEnabled ? PieChartGeometry.sectionAt(d.current, x, y, width, height, innerRadius,
                                                                 outerRadius + touchGrowth) : -1
    }
    // Arrow keys walk the sections that are drawn.
    function step(by) {
        const count = d.current.length
        if (!touchEnabled || count === 0)
            return
        let next = touchedIndex
        for (let i = 0; i < count; ++i) {
            next = ((next < 0 && by < 0 ? count : next) + by + count) % count
            if (d.current[next] > 0) {
                touchedIndex = next
                return
            }
        }
    }
    onTouchedIndexChanged: requestPaint()
    onActiveFocusChanged: if (!activeFocus) touchedIndex = -1
    Keys.onRightPressed: step(1)
    Keys.onDownPressed: step(1)
    Keys.onLeftPressed: step(-1)
    Keys.onUpPressed: step(-1)
    Keys.onEscapePressed: touchedIndex = -1

    MouseArea {
        objectName: "storagePieTouch"
        anchors.fill: parent
        enabled: chart.touchEnabled
        hoverEnabled: true
        onPressed: mouse => chart.touchAt(mouse.x, mouse.y)
        onPositionChanged: mouse => chart.touchAt(mouse.x, mouse.y)
        onExited: chart.touchedIndex = -1
        onCanceled: chart.touchedIndex = -1
    }

    QtObject {
        id: d
        property var from: []
        property var to: []
        property var current: []
        property real progress: 1
        onProgressChanged: {
            current = to.map((v, i) => (from[i] ?? 0) + (v - (from[i] ?? 0)) * progress)
            chart.requestPaint()
        }
    }
    NumberAnimation {
        id: tween
        objectName: "storagePieTween"
        target: d
        property: "progress"
        from: 0
        to: 1
        duration: chart.duration
        easing.type: chart.easing
    }

    function valuesOf(value) { return (value.sections ?? []).map(s => Math.max(0, Number(s.value) || 0)) }

    // The first data is drawn as it is; later data animates from what is drawn.
    property bool hasDrawn: false
    onChartDataChanged: {
        tween.stop()
        const next = valuesOf(chartData)
        d.from = hasDrawn ? d.current.slice() : next
        d.to = next
        d.progress = 0
        if (hasDrawn)
            tween.restart()
        else
            d.progress = 1
        hasDrawn = true
    }
    Component.onCompleted: if (!hasDrawn) chartDataChanged()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const sections = chartData.sections ?? []
        const values = d.current
        const total = values.reduce((a, b) => a + b, 0)
        if (total <= 0)
            return
        const cx = width / 2, cy = height / 2
        const inner = innerRadius
        const gap = (chartData.sectionsSpace ?? 0) / Math.max(outerRadius, 1)
        let start = -Math.PI / 2
        for (let i = 0; i < values.length; ++i) {
            const sweep = values[i] / total * Math.PI * 2
            if (sweep > 0) {
                const a0 = start + (sweep > gap ? gap / 2 : 0)
                const a1 = start + sweep - (sweep > gap ? gap / 2 : 0)
                const outer = outerRadius + (i === touchedIndex ? touchGrowth : 0)
                ctx.beginPath()
                ctx.arc(cx, cy, outer, a0, a1, false)
                ctx.arc(cx, cy, inner, a1, a0, true)
                ctx.closePath()
                ctx.fillStyle = sections[i]?.color ?? Theme.colors.primary
                ctx.fill()
            }
            start += sweep
        }
        start = -Math.PI / 2
        for (let i = 0; i < values.length; ++i) {
            const sweep = values[i] / total * Math.PI * 2
            const label = sections[i]?.label ?? ""
            if (sweep > 0 && label !== "") {
                const touched = i === touchedIndex
                const outer = outerRadius + (touched ? touchGrowth : 0)
                const middle = inner > 0 ? (inner + outer) / 2 : outer * 0.6
                const angle = start + sweep / 2
                const size = touched ? (chartData.touchedLabelSize ?? 25) : (chartData.labelSize ?? 16)
                ctx.font = "bold " + size + "px sans-serif"
                ctx.fillStyle = "#ffffff"
                ctx.textAlign = "center"
                ctx.textBaseline = "middle"
                ctx.fillText(label, cx + Math.cos(angle) * middle, cy + Math.sin(angle) * middle)
            }
            start += sweep
        }
    }
}
