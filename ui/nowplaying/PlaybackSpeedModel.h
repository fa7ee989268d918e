#pragma once

#include "library/nowplaying/NowPlayingServices.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// The speed dialog's view: the shown speed (0 to 2, opening at the speed in
// force), the "Current: 1.0x" line and the presets. Sliding changes only the
// shown speed; a release or a preset applies it at once (never below 0.1).
//
// QML: `PlaybackSpeedModel { services: AppServices.nowPlayingServices }`.
class PlaybackSpeedModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::NowPlayingServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(double speed READ speed NOTIFY speedChanged)
    Q_PROPERTY(QString currentText READ currentText NOTIFY speedChanged)
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)
public:
    explicit PlaybackSpeedModel(QObject* parent = nullptr);

    NowPlayingServices* services() const { return m_services; }
    void setServices(NowPlayingServices* services);
    double speed() const { return m_speed; }
    QString currentText() const;
    QVariantList presets() const;

    // "0.8x", "1.0x": the shortest decimal with at least one decimal.
    Q_INVOKABLE static QString speedLabel(double speed);
    Q_INVOKABLE bool isShown(double preset) const;
    // The slider moves: shown only.
    Q_INVOKABLE void slide(double speed);
    // The slider is let go: applied, 0.1 at the least.
    Q_INVOKABLE void release();
    Q_INVOKABLE void choose(double preset);

signals:
    void servicesChanged();
    void speedChanged();

private:
    void show(double speed);
    void apply();

    QPointer<NowPlayingServices> m_services;
    double m_speed = 1.0;
};

} // namespace vantelo
