#pragma once

#include "ui/settings/SettingsPageModel.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Behind MpvSettingsPage: the media engine's audio output driver (auto or
// one of this platform's desktop drivers) and its sample format. A choice is
// stored in "player_settings" and handed to the local back end at once,
// whichever output plays; choosing the marked row again repeats both.
class MpvSettingsModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    // {value, label, checked} rows; labels are the drivers' and formats' own names.
    Q_PROPERTY(QVariantList drivers READ drivers NOTIFY changed)
    Q_PROPERTY(QVariantList formats READ formats NOTIFY changed)
public:
    explicit MpvSettingsModel(QObject* parent = nullptr);

    QVariantList drivers() const;
    QVariantList formats() const;

    Q_INVOKABLE void chooseDriver(int driver);
    Q_INVOKABLE void chooseFormat(int format);

private:
    bool loaded() const;
};

} // namespace vantelo
