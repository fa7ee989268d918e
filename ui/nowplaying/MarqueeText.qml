import QtQuick
import QtQuick.Controls
import Vantelo

// One line that slides sideways when it does not fit (MarqueeRun decides
// when and how far). Looping, it shows the text twice, each followed by the
// gap, so a pass ends exactly where it began. The ends fade in steps of
// plain opacity where more text lies beyond them: the software renderer
// draws no layer effects.
Item {
    id: marquee
    property alias text: measure.text
    property alias font: measure.font
    property alias color: measure.color
    property alias way: run.way
    property alias startDelay: run.startDelay
    property alias duration: run.duration
    property alias pause: run.pause
    property alias gap: run.gap
    readonly property bool overflowing: run.overflowing
    readonly property alias marqueeRun: run
    // Opacity steps of each fading end.
    readonly property int fadeSteps: 8
    implicitHeight: measure.implicitHeight
    implicitWidth: measure.implicitWidth
    clip: true
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    MarqueeRun {
        id: run
        contentWidth: measure.implicitWidth
        viewWidth: marquee.width
        active: marquee.visible
    }

    // Holds the text and its look; the strips below draw it.
    Label {
        id: measure
        visible: false
        textFormat: Text.PlainText
    }

    // The row that slides: the text, its gap and, when looping, the copy.
    // Each piece of the line (the middle, every fade step) shows its own.
    component Strip: Row {
        id: strip
        required property MarqueeRun marqueeRun
        required property Label look
        // Where the piece that shows this strip stands in the marquee.
        property real origin: 0
        x: -marqueeRun.offset - origin
        height: parent ? parent.height : 0
        Label {
            objectName: "marqueeContent"
            anchors.verticalCenter: parent.verticalCenter
            text: strip.look.text
            font: strip.look.font
            color: strip.look.color
            textFormat: Text.PlainText
            Accessible.ignored: true
        }
        Item { objectName: "marqueeGap"; width: strip.marqueeRun.trailingGap; height: 1 }
        Label {
            objectName: "marqueeCopy"
            visible: strip.marqueeRun.showsCopy
            anchors.verticalCenter: parent.verticalCenter
            text: strip.look.text
            font: strip.look.font
            color: strip.look.color
            textFormat: Text.PlainText
            Accessible.ignored: true
        }
        Item { visible: strip.marqueeRun.showsCopy; width: strip.marqueeRun.trailingGap; height: 1 }
    }

    Item {
        id: middle
        objectName: "marqueeMiddle"
        x: run.fadesStart ? run.fadeWidth : 0
        width: marquee.width - x - (run.fadesEnd ? run.fadeWidth : 0)
        height: marquee.height
        clip: true
        Strip { marqueeRun: run; look: measure; origin: middle.x }
    }
    Repeater {
        model: run.fadesStart ? marquee.fadeSteps : 0
        delegate: Item {
            id: startStep
            required property int index
            objectName: "marqueeFadeStart"
            x: index * run.fadeWidth / marquee.fadeSteps
            width: run.fadeWidth / marquee.fadeSteps
            height: marquee.height
            clip: true
            opacity: (index + 0.5) / marquee.fadeSteps
            Strip { marqueeRun: run; look: measure; origin: startStep.x }
        }
    }
    Repeater {
        model: run.fadesEnd ? marquee.fadeSteps : 0
        delegate: Item {
            id: endStep
            required property int index
            objectName: "marqueeFadeEnd"
            x: marquee.width - run.fadeWidth + index * width
            width: run.fadeWidth / marquee.fadeSteps
            height: marquee.height
            clip: true
            opacity: 1 - (index + 0.5) / marquee.fadeSteps
            Strip { marqueeRun: run; look: measure; origin: endStep.x }
        }
    }
}
