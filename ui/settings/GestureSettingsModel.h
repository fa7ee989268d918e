#pragma once

#include "ui/settings/SettingsPageServices.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Behind GestureSettingsPage: the control bar's three double-tap switches.
// Each change sets the observable value (the bar follows at once) and writes
// the whole "gesture_settings" section.
class GestureSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantelo::SettingsPageServices* services READ services WRITE setServices NOTIFY changed)
    Q_PROPERTY(bool doubleTapBarCover READ doubleTapBarCover NOTIFY changed)
    Q_PROPERTY(bool doubleTapBarLyric READ doubleTapBarLyric NOTIFY changed)
    Q_PROPERTY(bool doubleTapNowPlayingList READ doubleTapNowPlayingList NOTIFY changed)
public:
    explicit GestureSettingsModel(QObject* parent = nullptr) : QObject(parent) {}

    SettingsPageServices* services() const { return m_services; }
    void setServices(SettingsPageServices* services);

    bool doubleTapBarCover() const;
    bool doubleTapBarLyric() const;
    bool doubleTapNowPlayingList() const;

    // "doubleTapBarCover", "doubleTapBarLyric" or "doubleTapNowPlayingList".
    Q_INVOKABLE void setGesture(const QString& key, bool value);

signals:
    void changed();

private:
    QPointer<SettingsPageServices> m_services;
};

} // namespace vantelo
