#pragma once

#include "ui/settings/SettingsPageModel.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Behind DeveloperPage: the log level ("debugMode" of the "other" section,
// read by the logger at the next launch), the way to the log viewer, the
// clearing of the local database cache, and the media engine's output
// devices with the one in use (followed live).
class DeveloperModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int logLevel READ logLevel NOTIFY changed)
    Q_PROPERTY(QVariantList logLevelChoices READ logLevelChoices CONSTANT)
    Q_PROPERTY(QVariantList devices READ devices NOTIFY devicesChanged)
public:
    explicit DeveloperModel(QObject* parent = nullptr);

    // 1 for DEBUG ("debugMode" true), 0 for INFO.
    int logLevel() const;
    QVariantList logLevelChoices() const;
    // One {name, description, current} an output device; empty without an engine.
    QVariantList devices() const;

    // Stores the level and says it takes effect at the next launch.
    Q_INVOKABLE void chooseLogLevel(int level);
    Q_INVOKABLE bool openLog();
    // The confirmed clearing: every row of "local_song", then of
    // "local_playlist", then "Operation successful". It finishes even when
    // the page closes meanwhile.
    Q_INVOKABLE void clearDatabaseCache();
    // Asks the back end now playing to use the device (the local engine
    // switches; a renderer on the network ignores it).
    Q_INVOKABLE void chooseDevice(const QString& name);

signals:
    void devicesChanged();

private:
    void followEngine();
};

} // namespace vantelo
