import QtQuick
import QtQuick.Controls
import Vantelo

// The frame of a routed page: on the desktop the page scaffold (toolbar with
// the page's `actions` and the application buttons, custom background); in
// television mode the television frame's centred title bar with `tvActions`
// over a darkened page. The page's content goes below either bar.
AppPageScaffold {
    id: frame
    // The title bar's items in television mode.
    property alias tvActions: tvBar.actions

    property Item tvTitleBar: TvTitleBar {
        id: tvBar
        visible: frame.title !== ""
        title: frame.title
    }
    property Item tvBackground: Rectangle { color: frame.pageColor }

    Binding on header {
        when: Tv.active
        value: frame.tvTitleBar
    }
    Binding on background {
        when: Tv.active
        value: frame.tvBackground
    }
}
