import QtQuick
import QtQuick.Controls
import Vantelo

// A one-line search field that asks its owner to search (`search()`) 500 ms
// after the last change, with a search icon and a clear button. The owner
// reads `text` when asked; `fieldColour` replaces the theme's fill.
TextField {
    id: field
    objectName: "debouncedSearchField"
    property color fieldColour: Theme.colors.surfaceContainerHigh
    // Follows the text once the pause ends, as the search does.
    property bool clearShown: false
    signal search()

    leftPadding: 40
    rightPadding: clearButton.visible ? clearButton.width + 8 : 12
    placeholderText: L10n.texts.searchFieldHint
    placeholderTextColor: Theme.colors.onSurfaceVariant
    // Styles that fill the field take its colours from the palette.
    palette.base: fieldColour
    palette.text: Theme.colors.onSurface
    Accessible.name: L10n.texts.searchFieldHint
    onTextChanged: pause.restart()
    Keys.onEscapePressed: event => {
        if (field.text === "") {
            event.accepted = false
            return
        }
        field.clear()
    }

    SearchDebounce {
        id: pause
        onElapsed: {
            field.clearShown = field.text !== ""
            field.search()
        }
    }

    Icon {
        name: "search"
        size: 20
        color: Theme.colors.onSurfaceVariant
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
    }
    ToolButton {
        id: clearButton
        objectName: "debouncedSearchClear"
        visible: field.clearShown
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.NoFocus
        icon.source: "image://icon/cancel/" + String(Theme.colors.onSurfaceVariant).slice(1)
        icon.color: Theme.colors.onSurfaceVariant
        Accessible.name: L10n.texts.searchFieldClear
        Accessible.onPressAction: clicked()
        ToolTip.visible: hovered
        ToolTip.text: L10n.texts.searchFieldClear
        onClicked: field.clear()
    }
}
