import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: root
    objectName: "mainWindow"
    width: 1000
    height: 600
    visible: true
    title: "Vantelo"
}
