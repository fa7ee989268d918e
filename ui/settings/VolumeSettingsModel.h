#pragma once

#include "ui/settings/SettingsPageModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class PlayerBackend;

// Behind VolumeSettingsPage: fades, replay gain, album or track gain and the
// pre-amplifier. Each change writes its section and goes to the player at
// once; while the pre-amplifier is dragged only the value in memory follows,
// and the release writes and applies it.
class VolumeSettingsModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool fadeInOut READ fadeInOut NOTIFY changed)
    Q_PROPERTY(bool replayGain READ replayGain NOTIFY changed)
    Q_PROPERTY(bool preferAlbumGain READ preferAlbumGain NOTIFY changed)
    Q_PROPERTY(double preAmplification READ preAmplification NOTIFY changed)
    // The value with one decimal and " dB", the same in every language.
    Q_PROPERTY(QString preAmplificationText READ preAmplificationText NOTIFY changed)
    // Replay gain on and not in television mode.
    Q_PROPERTY(bool showsPreamplifier READ showsPreamplifier NOTIFY changed)
public:
    static constexpr double kLeastPreAmplification = -15.0;
    static constexpr double kMostPreAmplification = 15.0;

    explicit VolumeSettingsModel(QObject* parent = nullptr);

    bool fadeInOut() const;
    bool replayGain() const;
    bool preferAlbumGain() const;
    double preAmplification() const;
    QString preAmplificationText() const;
    bool showsPreamplifier() const { return replayGain() && !tvMode(); }

    Q_INVOKABLE void setFadeInOut(bool on);
    Q_INVOKABLE void setReplayGain(bool on);
    Q_INVOKABLE void setPreferAlbumGain(bool on);
    Q_INVOKABLE void setPreferTrackGain(bool on) { setPreferAlbumGain(!on); }
    // The handle moved: the value in memory only.
    Q_INVOKABLE void dragPreAmplification(double decibels);
    // The handle was let go: writes and applies the value.
    Q_INVOKABLE void finishPreAmplification();
    Q_INVOKABLE void resetPreAmplification();

private:
    bool loaded() const;
    void saveAndApply();
    // The current back end receives the stored replay gain settings.
    void applyReplayGain() const;
};

} // namespace vantelo
