#pragma once

#include "playback/dlna/OutputPicker.h"
#include "playback/volume/VolumeBloc.h"
#include "ui/widgets/panel/PanelController.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlComponent;

namespace vantelo {

// The sound-output picker's view: every output choice (this computer first,
// then the renderers of the last search) with a check on the active one, the
// search state, and the output button's icon. The active output is read
// afresh from the volume holder and the back ends whenever either changes.
//
// QML: `OutputPickerModel { picker: AppServices.outputPicker;
// volume: AppServices.volume }`.
class OutputPickerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::OutputPickerController* picker READ picker WRITE setPicker NOTIFY pickerChanged)
    Q_PROPERTY(vantelo::VolumeBloc* volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    Q_PROPERTY(bool localOutput READ localOutput NOTIFY localOutputChanged)
    Q_PROPERTY(QString buttonIcon READ buttonIcon NOTIFY localOutputChanged)
public:
    enum Role { NameRole = Qt::UserRole + 1, IconRole, CheckedRole, LocalRole };

    explicit OutputPickerModel(QObject* parent = nullptr);

    OutputPickerController* picker() const { return m_picker; }
    void setPicker(OutputPickerController* picker);
    VolumeBloc* volume() const { return m_volume; }
    void setVolume(VolumeBloc* volume);

    bool searching() const;
    // This computer is the output (true without a volume holder).
    bool localOutput() const;
    QString buttonIcon() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Searches every back end again (dropped while a search runs).
    Q_INVOKABLE void search();
    // Switches to the choice at `row` (not awaited); the list follows the switch.
    Q_INVOKABLE void choose(int row);
    // The output button's press: starts a search and shows `dialog` in
    // `panels`, or closes the panel shown there instead.
    Q_INVOKABLE void open(vantelo::PanelController* panels, QQmlComponent* dialog);

signals:
    void pickerChanged();
    void volumeChanged();
    void searchingChanged();
    void localOutputChanged();

private:
    void refresh();

    QPointer<OutputPickerController> m_picker;
    QPointer<VolumeBloc> m_volume;
    QList<OutputChoice> m_choices;
    bool m_localOutput = true;
};

} // namespace vantelo
