#pragma once

#include "core/async/Lifetime.h"
#include "store/cache/StorageUsage.h"
#include "ui/settings/SettingsPageModel.h"

#include <QCoroTask>
#include <QSet>
#include <QUrl>
#include <QVariantList>
#include <optional>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

// Behind StorageSettingsPage: the held storage figures first, then those of a
// new scan (rescan, on opening); the chart's sections; cleaning the song
// cache in force (keeping the playing song's files) and the image cache; and
// moving the song cache to a chosen folder or back to the default one. File
// work runs off the main thread under the loading overlay, which counts the
// files done of the total; one piece of work runs at a time.
class StorageSettingsModel : public vantelo::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString audioSize READ audioSize NOTIFY changed)
    Q_PROPERTY(QString metadataSize READ metadataSize NOTIFY changed)
    Q_PROPERTY(QString otherSize READ otherSize NOTIFY changed)
    Q_PROPERTY(QList<int> shares READ shares NOTIFY changed)
    Q_PROPERTY(QVariantList chartSections READ chartSections NOTIFY changed)
    Q_PROPERTY(QString cachePath READ cachePath NOTIFY changed)
    Q_PROPERTY(bool customCachePath READ customCachePath NOTIFY changed)
    Q_PROPERTY(bool working READ working NOTIFY workingChanged)
public:
    explicit StorageSettingsModel(QObject* parent = nullptr);
    ~StorageSettingsModel() override;

    // This page's last scan, else the figures the application holds.
    const StorageUsage& usage() const;
    QString audioSize() const;
    QString metadataSize() const;
    QString otherSize() const;
    // Audio, metadata, other: whole percentages adding up to 100.
    QList<int> shares() const;
    // { value, color, title, label }: label is "NN%" from 10 % on, else "".
    QVariantList chartSections() const;
    QString cachePath() const;
    bool customCachePath() const;
    bool working() const { return m_working; }
    // File work or a scan under way.
    bool busy() const { return m_working || m_scans > 0; }

    // Measures again and shows the new figures.
    Q_INVOKABLE void rescan();
    Q_INVOKABLE void cleanAudioCache();
    Q_INVOKABLE void cleanMetadata();
    // Stores `folder` as the song cache and moves the cached songs into it;
    // an empty choice (the picker closed) does nothing.
    Q_INVOKABLE void adjustCachePath(const QUrl& folder);
    // Back to the default song cache, moving the cached songs there; nothing
    // while no folder of the user's is set.
    Q_INVOKABLE void restoreDefaultCachePath();

    QCoro::Task<> rescanning();
    QCoro::Task<> cleaningAudioCache();
    QCoro::Task<> cleaningMetadata();
    QCoro::Task<> movingCacheTo(std::optional<QString> folder);

signals:
    void workingChanged();

private:
    QCoro::Task<QSet<QString>> playingSongFiles(QString songFolder);
    void startWork(QCoro::Task<> work, const char* name);
    void setWorking(bool working);
    bool ready() const;

    std::optional<StorageUsage> m_scanned;
    bool m_working = false;
    int m_scans = 0;
    Lifetime m_lifetime;
};

} // namespace vantelo
