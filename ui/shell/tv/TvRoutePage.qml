import QtQuick
import Vantelo

// The page of a route shown inside the television frame rather than on the
// router's stack: the same page file the route opens, made when it is first
// wanted and kept from then on. Its route says "embedded", so pages that
// keep a title or a header of their own leave them to the frame.
Loader {
    id: holder
    property string location
    property bool wanted: false
    readonly property var entry: AppServices.router !== null ? AppServices.router.pageOf(location) : ({})
    focus: true

    function reload() {
        if (entry.page)
            setSource("qrc:/Vantelo/" + entry.page, { route: Object.assign({ embedded: true }, entry) })
    }
    onWantedChanged: if (wanted && status === Loader.Null) reload()
    onEntryChanged: if (status !== Loader.Null) reload()
    Component.onCompleted: if (wanted) reload()
}
