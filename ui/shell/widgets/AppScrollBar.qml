import QtQuick
import QtQuick.Controls
import Vantelo

// A scroll bar a screen reader can tell apart: named after the view it
// scrolls, so the bars of two views on one screen read differently.
ScrollBar {
    // The accessible name of the scrolled view; empty reads as the bare kind.
    property string viewName: ""
    Accessible.name: viewName === "" ? L10n.texts.scrollBar : viewName + " · " + L10n.texts.scrollBar
}
