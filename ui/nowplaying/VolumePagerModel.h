#pragma once

#include "playback/volume/VolumeBloc.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class VolumeBloc;

// The vertical volume pager's handler: three pages, the middle one (1) at
// rest. Arriving at page 0 steps the volume down, at page 2 up; 300 ms later
// the pager is sent back to page 1 (`returnToRest`), which steps nothing. A
// pager gone during the wait is not sent back.
//
// QML: `VolumePagerModel { volume: AppServices.volume }`, the
// pager calls pageChanged(index) and animates to page 1 over 300 ms (ease-out)
// on returnToRest.
class VolumePagerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::VolumeBloc* volume READ volume WRITE setVolume NOTIFY volumeChanged)
public:
    static constexpr int kRestPage = 1;

    explicit VolumePagerModel(QObject* parent = nullptr);

    VolumeBloc* volume() const { return m_volume; }
    void setVolume(VolumeBloc* volume);

    Q_INVOKABLE void pageChanged(int page);
    QCoro::Task<> volumePagerPageChanged(int page);

signals:
    void volumeChanged();
    void returnToRest();

private:
    QPointer<VolumeBloc> m_volume;
};

} // namespace vantelo
