import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// "Speed": the speed in force as "Current: 1.0x", a slider from 0 to 2 in
// tenths (applied when let go, never below 0.1) and the presets 0.8x to 2.0x
// (applied at once, the shown one highlighted). No confirm button.
DialogFrame {
    id: dialog
    objectName: "playbackSpeedDialog"
    required property PlaybackSpeedModel speed

    centered: true
    requestedHeight: 300
    accessibleName: L10n.texts.npSpeed

    title: Label {
        objectName: "playbackSpeedTitle"
        leftPadding: 16
        text: L10n.texts.npSpeed
        font.bold: true
        color: Theme.colors.onSurface
        Accessible.name: text
    }
    body: Flickable {
        contentHeight: column.implicitHeight
        clip: true
        ColumnLayout {
            id: column
            width: parent.width
            spacing: Theme.spacing

            Label {
                objectName: "playbackSpeedCurrent"
                Layout.leftMargin: 16
                text: dialog.speed.currentText
                textFormat: Text.PlainText
                color: Theme.colors.onSurface
                Accessible.name: text
            }
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 100
                Slider {
                    id: slider
                    objectName: "playbackSpeedSlider"
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    from: 0
                    to: 2
                    stepSize: 0.1
                    snapMode: Slider.SnapAlways
                    value: dialog.speed.speed
                    Accessible.name: L10n.texts.npSpeed
                    onMoved: {
                        dialog.speed.slide(value)
                        // Keys move without a press: each step is a release of its own.
                        if (!pressed)
                            dialog.speed.release()
                    }
                    onPressedChanged: if (!pressed) dialog.speed.release()
                }
                Repeater {
                    model: [0, 1, 2]
                    Label {
                        required property int modelData
                        // Under the handle's centre at 0, 1 and 2.
                        x: 16 + slider.leftPadding + modelData / 2 * (slider.availableWidth - 20) + 10 - implicitWidth / 2
                        y: slider.y + slider.height
                        text: dialog.speed.speedLabel(modelData)
                        font.pixelSize: Theme.fontSmall
                        color: Theme.colors.onSurfaceVariant
                        Accessible.ignored: true
                    }
                }
            }
            Flow {
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: parent.width - 32
                Layout.bottomMargin: 16
                spacing: 16
                Repeater {
                    model: dialog.speed.presets
                    AbstractButton {
                        id: preset
                        objectName: "speedPreset"
                        required property real modelData
                        // Reads `speed` so the highlight follows it.
                        readonly property bool shown: dialog.speed.speed >= 0 && dialog.speed.isShown(modelData)
                        width: 48
                        height: 48
                        text: dialog.speed.speedLabel(modelData)
                        focusPolicy: Qt.StrongFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: text
                        Accessible.checked: shown
                        Accessible.onPressAction: clicked()
                        Keys.onReturnPressed: clicked()
                        onClicked: dialog.speed.choose(modelData)
                        background: Rectangle {
                            radius: 24
                            border.width: preset.visualFocus ? 2 : 1
                            border.color: Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g, Theme.colors.primary.b, 0.5)
                            color: preset.shown ? Qt.rgba(Theme.colors.primary.r, Theme.colors.primary.g,
                                                          Theme.colors.primary.b, 0.1)
                                                : "transparent"
                        }
                        contentItem: Label {
                            text: preset.text
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: Theme.fontSmall
                            color: Theme.colors.onSurface
                        }
                    }
                }
            }
        }
    }
}
