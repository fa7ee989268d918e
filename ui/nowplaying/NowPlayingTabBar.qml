import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The strip atop the now-playing page: the close button, the sound output
// button and as many tabs as the page's `tabCount` (2 or 3). Two tabs are
// Suggestion and Lyrics in landscape, Suggestion and Song in portrait; in
// landscape the tabs take the right half.
Item {
    id: bar
    objectName: "nowPlayingTabBar"
    property int tabCount: 3
    property int currentIndex: 0
    property bool landscape: width > 600
    // The application's output picker and volume holders; none in screen tests.
    property var outputPicker: null
    property var volumeHolder: null
    readonly property var tabLabels: tabCount === 2
                                     ? [L10n.texts.nowPlayingTabRecommend,
                                        landscape ? L10n.texts.nowPlayingTabLyrics : L10n.texts.nowPlayingTabSongs]
                                     : [L10n.texts.nowPlayingTabRecommend, L10n.texts.nowPlayingTabSongs,
                                        L10n.texts.nowPlayingTabLyrics]
    // The bar's own sound output model over the application's output picker.
    property OutputPickerModel picker: OutputPickerModel {
        picker: bar.outputPicker
        volume: bar.volumeHolder
    }

    implicitHeight: 56
    clip: true

    // The tabs sized to their labels and centred, without an indicator.
    Item {
        id: tabs
        objectName: "nowPlayingTabs"
        x: bar.landscape ? bar.width / 2 : 0
        width: bar.landscape ? bar.width / 2 : bar.width
        height: parent.height
        Row {
            anchors.centerIn: parent
            spacing: 8
            Repeater {
                model: bar.tabLabels
                AbstractButton {
                    id: tab
                    required property string modelData
                    required property int index
                    objectName: "nowPlayingTab"
                    text: modelData
                    checked: bar.currentIndex === index
                    padding: 12
                    font.pixelSize: 16
                    activeFocusOnTab: true
                    Accessible.role: Accessible.PageTab
                    Accessible.name: text
                    Accessible.onPressAction: bar.currentIndex = index
                    Keys.onReturnPressed: bar.currentIndex = index
                    Keys.onSpacePressed: bar.currentIndex = index
                    onClicked: bar.currentIndex = index
                    contentItem: Label {
                        text: tab.text
                        font.pixelSize: 16
                        font.underline: tab.activeFocus
                        color: Theme.colors.onSurface
                        opacity: tab.checked ? 1.0 : 0.5
                    }
                }
            }
        }
    }

    ToolButton {
        objectName: "nowPlayingCloseButton"
        x: 8
        y: 4
        icon.source: "image://icon/expand_more/" + String(Theme.colors.onSurface).slice(1)
        icon.color: Theme.colors.onSurface
        ToolTip.visible: hovered
        ToolTip.text: L10n.texts.close
        Accessible.name: L10n.texts.close
        Accessible.onPressAction: clicked()
        onClicked: SharedUiState.nowPlayingPanelShown = false
    }

    OutputPickerButton {
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: 4
        picker: bar.picker
    }
}
