#pragma once

#include "core/bus/AppEventBus.h"
#include "ui/widgets/ConnectionSet.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/events/PlaybackEnums.h"
#include "playback/volume/VolumeBloc.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Whole minutes and the remaining whole seconds, each at least two digits
// (75 minutes read "75:00"; nothing or less reads "00:00").
QString minutesSecondsText(PlaybackDuration value);
// "mm:ss / mm:ss " and, while a sleep timer runs, "(" + its status + ")".
QString playbackTimeText(PlaybackDuration position, PlaybackDuration duration, const QString& sleepStatus);
// The volume button's icon: off while muted, else down below 0.5, else up.
QString volumeIconName(double volume, bool muted);

// The control bar's volume and time cluster: the active back end's volume
// (this computer's or the renderer's) with its mute, and the time line, which
// follows the player's positions and the sleep timer.
//
// QML: `VolumeTimeModel { services: …; volumeHolder: AppServices.volume }`.
class VolumeTimeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::NowPlayingServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(vantelo::VolumeBloc* volumeHolder READ volumeHolder WRITE setVolumeHolder NOTIFY volumeHolderChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool muted READ muted NOTIFY volumeChanged)
    Q_PROPERTY(QString volumeIcon READ volumeIcon NOTIFY volumeChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY timeTextChanged)
public:
    explicit VolumeTimeModel(QObject* parent = nullptr);

    NowPlayingServices* services() const { return m_services; }
    void setServices(NowPlayingServices* services);
    VolumeBloc* volumeHolder() const { return m_volume; }
    void setVolumeHolder(VolumeBloc* holder);

    double volume() const;
    bool muted() const;
    QString volumeIcon() const { return volumeIconName(volume(), muted()); }
    QString timeText() const { return m_timeText; }

    // The slider was released at `volume` (0 to 1).
    Q_INVOKABLE void changeVolume(double volume);
    Q_INVOKABLE void setMuted(bool muted);

signals:
    void servicesChanged();
    void volumeHolderChanged();
    void volumeChanged();
    void timeTextChanged();

private:
    void updateTimeText();

    QPointer<NowPlayingServices> m_services;
    QPointer<VolumeBloc> m_volume;
    ConnectionSet m_connections;
    BusSubscription m_timerChanged;
    QMetaObject::Connection m_volumeConnection;
    PlaybackDuration m_position{0};
    PlaybackDuration m_duration{0};
    QString m_timeText;
};

} // namespace vantelo
