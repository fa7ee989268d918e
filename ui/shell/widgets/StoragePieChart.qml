import QtQuick
import Vantelo

// A pie chart whose sections change smoothly: each new set of sections
// animates from what is drawn to the new values in `duration`. `chartData`:
// { sections: [{ value, color, title }], centerSpaceRadius, sectionsSpace }.
Canvas {
    id: chart
    objectName: "storagePieChart"
    property var chartData: ({ sections: [] })
    property int duration: 150
    property int easing: Easing.InOutCubic
    // The values on screen (the tween's current value); read by tests and screen readers.
    readonly property var drawnValues: d.current
    readonly property bool animating: tween.running

    Accessible.role: Accessible.Chart
    Accessible.name: (chartData.sections ?? []).map(s => s.title ?? "").filter(t => t !== "").join(", ")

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
        const outer = Math.min(width, height) / 2
        const inner = Math.min(chartData.centerSpaceRadius ?? 0, outer)
        const gap = (chartData.sectionsSpace ?? 0) / Math.max(outer, 1)
        let start = -Math.PI / 2
        for (let i = 0; i < values.length; ++i) {
            const sweep = values[i] / total * Math.PI * 2
            if (sweep > 0) {
                const a0 = start + (sweep > gap ? gap / 2 : 0)
                const a1 = start + sweep - (sweep > gap ? gap / 2 : 0)
                ctx.beginPath()
                ctx.arc(cx, cy, outer, a0, a1, false)
                ctx.arc(cx, cy, inner, a1, a0, true)
                ctx.closePath()
                ctx.fillStyle = sections[i]?.color ?? Theme.colors.primary
                ctx.fill()
            }
            start += sweep
        }
    }
}
