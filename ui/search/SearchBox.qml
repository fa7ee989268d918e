import QtQuick
import QtQuick.Controls
import Vantelo

// The sidebar's search box: Enter searches the typed keyword (or opens the
// sending data page for another device's pairing text); the drop-down under
// it offers the search history, five entries at a time. Down or a click
// opens it, Escape closes it.
Item {
    id: box
    objectName: "searchBox"
    // The shell's box; none in a screen test without one.
    property var boxModel: AppServices.pageShell ? AppServices.pageShell.searchBox : null
    readonly property var entries: boxModel ? boxModel.history : []
    readonly property alias dropDownOpen: dropDown.visible
    implicitHeight: field.implicitHeight + 2 * Theme.spacing

    function openDropDown() {
        if (box.boxModel)
            box.boxModel.refreshHistory()
        if (box.entries.length > 0)
            dropDown.open()
    }
    function choose(entry) {
        dropDown.close()
        field.text = entry
        box.boxModel.choose(entry)
    }

    TextField {
        id: field
        objectName: "searchBoxField"
        anchors.fill: parent
        anchors.margins: Theme.spacing
        leftPadding: 36
        placeholderText: L10n.texts.searchFieldHint
        placeholderTextColor: Theme.colors.onSurfaceVariant
        palette.base: Theme.colors.surfaceContainerHigh
        palette.text: Theme.colors.onSurface
        Accessible.name: L10n.texts.searchFieldHint
        onTextEdited: if (box.boxModel) box.boxModel.text = text
        onAccepted: {
            dropDown.close()
            if (box.boxModel)
                box.boxModel.submit(text)
        }
        onActiveFocusChanged: TextFieldFocus.report(AppServices.hotkeys, [field])
        Keys.onDownPressed: {
            box.openDropDown()
            if (dropDown.visible)
                results.forceActiveFocus()
        }
        TapHandler { onTapped: box.openDropDown() }

        Connections {
            target: box.boxModel
            function onTextChanged() {
                if (field.text !== box.boxModel.text)
                    field.text = box.boxModel.text
            }
        }

        Icon {
            name: "search"
            size: 18
            color: Theme.colors.onSurfaceVariant
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Popup {
        id: dropDown
        objectName: "searchBoxDropDown"
        // Drawn here, in the theme's colours: a popup does not take the page's.
        background: Rectangle {
            radius: 4
            color: Theme.colors.surfaceContainerHigh
            border.width: 1
            border.color: Theme.colors.outlineVariant
        }
        y: field.y + field.height + 2
        x: field.x
        width: field.width
        padding: 2
        height: Math.min(box.entries.length, box.boxModel ? box.boxModel.visibleResults : 5) * 36 + 2 * padding
        onClosed: if (results.activeFocus) field.forceActiveFocus()

        ListView {
            id: results
            objectName: "searchBoxResults"
            anchors.fill: parent
            clip: true
            model: box.entries
            highlightMoveDuration: 0
            keyNavigationEnabled: true
            Accessible.name: L10n.texts.searchPageHistory
            ScrollBar.vertical: AppScrollBar { viewName: L10n.texts.searchPageHistory }
            Keys.onReturnPressed: if (currentIndex >= 0) box.choose(box.entries[currentIndex])
            Keys.onEnterPressed: if (currentIndex >= 0) box.choose(box.entries[currentIndex])
            Keys.onUpPressed: event => {
                if (currentIndex <= 0) {
                    dropDown.close()
                    field.forceActiveFocus()
                } else {
                    event.accepted = false
                }
            }

            delegate: ItemDelegate {
                id: entry
                objectName: "searchBoxEntry"
                required property int index
                required property string modelData
                width: ListView.view.width
                height: 36
                text: modelData
                highlighted: ListView.isCurrentItem
                Accessible.name: modelData
                Accessible.onPressAction: clicked()
                onClicked: box.choose(modelData)
                background: Rectangle {
                    color: entry.highlighted ? Theme.colors.secondaryContainer
                         : entry.hovered ? Theme.colors.surfaceContainerHighest : "transparent"
                }
                contentItem: Label {
                    text: entry.modelData
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    color: entry.highlighted ? Theme.colors.onSecondaryContainer : Theme.colors.onSurface
                }
            }
        }
    }
}
