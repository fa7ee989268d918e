import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vantelo

// The control bar's volume above the time line ("01:05 / 03:45 " and the
// sleep timer while it runs), right-aligned.
ColumnLayout {
    id: cluster
    objectName: "volumeTimeCluster"
    required property VolumeTimeModel model
    spacing: 0
    Layout.minimumWidth: 100
    Layout.rightMargin: 8

    VolumeControl {
        Layout.alignment: Qt.AlignRight
        volume: cluster.model.volume
        muted: cluster.model.muted
        iconName: cluster.model.volumeIcon
        onReleased: value => cluster.model.changeVolume(value)
        onMuteToggled: muted => cluster.model.setMuted(muted)
    }
    Label {
        objectName: "barTimeText"
        Layout.alignment: Qt.AlignRight
        text: cluster.model.timeText
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Theme.colors.onSurfaceVariant
        Accessible.name: L10n.texts.npProgress
        Accessible.description: text
    }
}
