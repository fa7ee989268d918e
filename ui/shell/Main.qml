import QtQuick
import QtQuick.Controls
import Vantelo

// The root window. The shell's pages come in as they are built; the toast
// and loading layer sits above everything.
ApplicationWindow {
    id: root
    objectName: "mainWindow"
    width: 1000
    height: 600
    visible: false
    title: L10n.appTitle

    LoadingOverlay {}
    ToastLayer {}
}
