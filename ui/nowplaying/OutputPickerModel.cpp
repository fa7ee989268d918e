/*
 * Presents the sound-output choices as a list, with the search state and the button's icon beside
 * it. A change in the picker or the volume holder leads to refresh(), which takes a new snapshot
 * of the choices and of the local flag. Rows are read from that snapshot alone, while the search
 * state is asked of the picker each time. Searching and choosing are passed on to the picker,
 * whose changed signal brings the list up to date.
 */
#include "ui/nowplaying/OutputPickerModel.h"

#include "core/text/Message.h"
#include "playback/volume/VolumeBloc.h"
#include "ui/widgets/panel/PanelController.h"

namespace vantelo {

const Message kSoundOutputTitle{"soundOutputTo", "声音输出至", "聲音輸出至", "Salida de audio a", "Sound output to"};
const Message kSoundOutputSearching{"soundOutputSearching", "正在搜索设备", "正在搜尋裝置", "Buscando dispositivos",
                                    "Searching for devices"};

OutputPickerModel::OutputPickerModel(QObject* parent) : QAbstractListModel(parent) {}

void OutputPickerModel::setPicker(OutputPickerController* picker)
{
    if (picker == m_picker)
        return;
    // Drops every connection from the old picker to this model, so it can no longer trigger a
    // refresh. The pointer is already null if that picker was destroyed.
    if (m_picker)
        m_picker->disconnect(this);
    m_picker = picker;
    if (m_picker) {
        connect(m_picker, &OutputPickerController::changed, this, [this] {
            // The search state is not part of the snapshot, so it needs its own signal.
            emit searchingChanged();
            refresh();
        });
    }
    emit pickerChanged();
    emit searchingChanged();
    refresh();
}

void OutputPickerModel::setVolume(VolumeBloc* volume)
{
    if (volume == m_volume)
        return;
    if (m_volume)
        m_volume->disconnect(this);
    m_volume = volume;
    if (m_volume)
        connect(m_volume, &VolumeBloc::stateChanged, this, &OutputPickerModel::refresh);
    emit volumeChanged();
    refresh();
}

bool OutputPickerModel::searching() const
{
    return m_picker && m_picker->searching();
}

bool OutputPickerModel::localOutput() const
{
    return m_localOutput;
}

QString OutputPickerModel::buttonIcon() const
{
    return m_localOutput ? QStringLiteral("speaker") : QStringLiteral("cast_connected");
}

void OutputPickerModel::refresh()
{
    // Without a volume holder the output counts as local, which gives the "speaker" icon and
    // checks the local row.
    const bool local = !m_volume || m_volume->fields().isLocalPlayer;
    beginResetModel();
    m_choices = m_picker ? m_picker->choices() : QList<OutputChoice>{};
    // Set inside the reset because the local row's check depends on it: choices and flag reach the
    // view together.
    m_localOutput = local;
    endResetModel();
    emit localOutputChanged();
}

int OutputPickerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_choices.size());
}

QVariant OutputPickerModel::data(const QModelIndex& index, int role) const
{
    // Rejects indexes of another model, with a parent or past the end, so the at() below stays in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const OutputChoice& choice = m_choices.at(index.row());
    const bool local = choice.playerType == PlayerType::local;
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return choice.name;
    case IconRole:
        return local ? QStringLiteral("computer") : QStringLiteral("cast");
    case CheckedRole:
        // This computer's choice is never connected: whether it is the
        // output is the volume holder's to say.
        return local ? m_localOutput : choice.connectingState == ConnectingState::connected;
    case LocalRole:
        return local;
    default:
        return {};
    }
}

QHash<int, QByteArray> OutputPickerModel::roleNames() const
{
    return {{NameRole, "name"}, {IconRole, "iconName"}, {CheckedRole, "active"}, {LocalRole, "local"}};
}

void OutputPickerModel::search()
{
    if (m_picker)
        m_picker->searchOutputChoices();
}

void OutputPickerModel::choose(int row)
{
    // The row comes from QML and may be out of date after a reset; one out of range is ignored.
    if (m_picker && row >= 0 && row < m_choices.size())
        m_picker->chooseOutput(m_choices.at(row));
}

void OutputPickerModel::open(PanelController* panels, QQmlComponent* dialog)
{
    if (!m_picker || !panels)
        return;
    // The panels are held weakly in case they are gone when the callback runs. The check for an
    // open panel is made in the callback, so it sees the state of that moment: an open one is
    // closed, otherwise the dialog is shown.
    m_picker->openOutputPicker([panels = QPointer<PanelController>(panels), dialog] {
        if (!panels)
            return;
        if (panels->present())
            panels->closeTopRoute();
        else
            panels->showAppDialog(dialog);
    });
}

} // namespace vantelo
