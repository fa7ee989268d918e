import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
// Qualified, so the box stays the configured style's; only its attached
// theme properties come from here.
import QtQuick.Controls.Material as M
import Vantelo

// A settings row that ends in a pop-up button: the row's own content (its
// children, e.g. the title) comes first, then the button showing the current
// choice. `items` are {value, label, leading} maps (leading: an icon name or
// nothing); picking an entry reports its value through `chosen`.
RowLayout {
    id: row
    property var value
    property var items: []
    // The button's name for screen readers: what the row chooses.
    property string name
    // Off where a row holding this one reads as the choice itself: the
    // button then stays out of the screen reader's way.
    property bool buttonReadable: true
    // The label of the current choice, as the button shows it.
    readonly property alias shownText: button.displayText
    default property alias content: lead.data
    signal chosen(var value)
    spacing: 8

    // Opens the list of options (a row that holds this one opens it on a
    // press). The box takes the focus while the list shows, so the arrows,
    // Return and Escape work it; then the row has it again.
    property Item focusBefore: null
    function openChoices() {
        const now = Window.activeFocusItem
        focusBefore = now === button ? null : now
        button.forceActiveFocus(Qt.OtherFocusReason)
        button.popup.open()
    }
    Connections {
        target: button.popup
        function onClosed() {
            const before = row.focusBefore
            row.focusBefore = null
            if (before && button.activeFocus && before.visible)
                before.forceActiveFocus(Qt.OtherFocusReason)
        }
    }
    readonly property bool choicesOpen: button.popup.opened

    Item {
        id: lead
        Layout.fillWidth: true
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
    ComboBox {
        id: button
        objectName: "popupChoiceButton"
        // The box and its list draw in the style's own light colours unless
        // given the theme's (the palette for the plain styles, the attached
        // properties for Material).
        M.Material.theme: Theme.dark ? M.Material.Dark : M.Material.Light
        M.Material.background: Theme.colors.surfaceContainerHigh
        M.Material.foreground: Theme.colors.onSurface
        palette.button: Theme.colors.surfaceContainerHigh
        palette.buttonText: Theme.colors.onSurface
        palette.window: Theme.colors.surfaceContainerHigh
        palette.base: Theme.colors.surfaceContainerHigh
        palette.text: Theme.colors.onSurface
        palette.windowText: Theme.colors.onSurface
        palette.dark: Theme.colors.onSurfaceVariant
        // The number of options, not the options: new texts for the same
        // options (another language) then leave the box and its list alone.
        model: row.items.length
        currentIndex: PopupChoices.indexOf(row.items, row.value)
        // From the value itself, not the box's index.
        displayText: {
            const shown = PopupChoices.indexOf(row.items, row.value)
            return shown >= 0 ? row.items[shown].label : ""
        }
        // A new number of options makes the box reset its index.
        onModelChanged: Qt.callLater(() => currentIndex = Qt.binding(() => PopupChoices.indexOf(row.items, row.value)))
        Accessible.name: row.name
        Accessible.description: displayText
        Accessible.ignored: !row.buttonReadable
        Accessible.onPressAction: popup.open()
        onActivated: (index) => {
            row.chosen(row.items[index].value)
            // The owner decides: the button goes on showing `value`.
            currentIndex = Qt.binding(() => PopupChoices.indexOf(row.items, row.value))
        }

        delegate: ItemDelegate {
            id: entry
            objectName: "popupChoiceEntry"
            required property int index
            readonly property var entryData: row.items[index] ?? ({})
            width: ListView.view ? ListView.view.width : implicitWidth
            height: 24
            padding: 0
            leftPadding: 8
            rightPadding: 8
            highlighted: button.highlightedIndex === index
            text: entryData.label
            Accessible.name: entryData.label
            Accessible.onPressAction: clicked()
            contentItem: Row {
                spacing: 0
                // A colour option shows a round swatch of its colour.
                Rectangle {
                    objectName: "popupChoiceSwatch"
                    visible: entry.entryData.swatch !== undefined
                    anchors.verticalCenter: parent.verticalCenter
                    width: 12
                    height: 12
                    radius: 6
                    color: entry.entryData.swatch ?? "transparent"
                }
                Item { width: 4; height: 1; visible: entry.entryData.swatch !== undefined }
                Icon {
                    objectName: "popupChoiceLeading"
                    visible: (entry.entryData.leading ?? "") !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    name: entry.entryData.leading ?? ""
                    size: 16
                }
                // The leading picture keeps 4 pixels to its right; no gap without one.
                Item { width: 4; height: 1; visible: (entry.entryData.leading ?? "") !== "" }
                Label {
                    objectName: "popupChoiceLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.entryData.label
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                }
            }
        }
    }
}
