#pragma once

#include "core/bus/AppEventBus.h"
#include "ui/settings/SettingsPageModel.h"
#include "ui/settings/SettingsPageServices.h"

#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Behind SettingsRootPage, the "Settings" tab: the stored values its switches
// and choice show, the texts of the cache limit and the sleep timer (both
// follow the interface language; the timer's also SleepTimerChangedEvent),
// the sub-page each row opens, and the handlers that change a value and
// write its section at once.
class SettingsRootModel : public vantelo::SettingsPageModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool saveWhenStreaming READ saveWhenStreaming NOTIFY changed)
    Q_PROPERTY(int downloadLimit READ downloadLimit NOTIFY changed)
    Q_PROPERTY(QVariantList cacheLimitChoices READ cacheLimitChoices NOTIFY changed)
    Q_PROPERTY(bool loopMode READ loopMode NOTIFY changed)
    Q_PROPERTY(bool autoPlayOnStart READ autoPlayOnStart NOTIFY changed)
    Q_PROPERTY(QString sleepTimerText READ sleepTimerText NOTIFY changed)
    Q_PROPERTY(bool timerRunning READ timerRunning NOTIFY changed)
public:
    // 2, 4 ... 128 gigabytes.
    static const QList<int>& cacheLimits();
    // "8 GB".
    static QString cacheLimitLabel(int gigabytes);

    explicit SettingsRootModel(QObject* parent = nullptr);
    ~SettingsRootModel() override;

    void classBegin() override {}
    void componentComplete() override;

    bool saveWhenStreaming() const;
    int downloadLimit() const;
    QVariantList cacheLimitChoices() const;
    bool loopMode() const;
    bool autoPlayOnStart() const;
    QString sleepTimerText() const { return m_sleepTimerText; }
    bool timerRunning() const;

    Q_INVOKABLE void setSaveWhenStreaming(bool value);
    Q_INVOKABLE void chooseCacheLimit(int gigabytes);
    Q_INVOKABLE void setLoopMode(bool value);
    Q_INVOKABLE void setAutoPlayOnStart(bool value);
    // Stops the running timer and says so.
    Q_INVOKABLE void cancelSleepTimer();
    // Opens the sub-page of a row: "onlineQuality", "autoDownload", "volume",
    // "longAudio", "libraryList", "library", "personalization", "customApi",
    // "storage", "network", "help", "about".
    Q_INVOKABLE bool open(const QString& row);

private:
    void servicesSet() override;
    void languageSet() override;
    void follow();
    void refreshSleepTimerText();

    BusSubscription m_timerChanges;
    QString m_sleepTimerText;
    bool m_complete = false;
    // "loopMode" changes elsewhere too (the control bar): followed while shown.
    SettingsSections* m_loopSections = nullptr;
    ObservableValue<bool>::ListenerId m_loopListener = 0;
};

} // namespace vantelo
