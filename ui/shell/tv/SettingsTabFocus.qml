import QtQuick
import Vantelo

// The television frame's Settings tab: the settings root page, whose rows the
// arrow keys walk. A key that leaves the focus where it was (Up at the first
// row, Left and Right) goes on to the frame's tab keys; coming back to the
// tab puts the focus on the row that had it last.
FocusScope {
    id: wrapper
    objectName: "settingsTabFocus"
    property real topPadding: 0
    // The frame whose tab keys take what the rows leave: an object with handleTabKeys(key).
    property var tabContext: null

    TabFocusState { id: memory }

    Keys.onPressed: (event) => {
        memory.keyDown(wrapper)
        memory.moveAlong(wrapper, event.key)
        const outcome = memory.keyUp(wrapper)
        if (outcome === TabFocusState.Moved)
            event.accepted = true
        else if (outcome === TabFocusState.Stayed && wrapper.tabContext)
            event.accepted = wrapper.tabContext.handleTabKeys(event.key)
    }
    onActiveFocusChanged: if (activeFocus) memory.restore(wrapper)

    TvRoutePage {
        anchors.fill: parent
        anchors.topMargin: wrapper.topPadding
        location: "/settings"
        wanted: true
        focus: true
    }
}
