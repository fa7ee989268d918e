#pragma once

#include "core/settings/CustomContentSettings.h"
#include "core/settings/NetworkSettings.h"
#include "core/settings/SectionHolder.h"
#include "ui/shell/update/UpdateInfo.h"

#include <QObject>
#include <QUrl>
#include <QCoroTask>
#include <memory>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class HttpClient;

// Where the version file and the versions page live; HTTPS deployment
// addresses by default, a loopback fake in tests.
struct UpdateHosts {
    QUrl fileServer{QStringLiteral("https://files.vantelo.app")};
    QUrl documentationSite{QStringLiteral("https://docs.vantelo.app")};

    QUrl versionFile() const;   // "/vantelo/latest_version.json"
    QUrl versionsPage() const;  // "/docs/versions/latest"

    // The custom content settings' "updateFileServerUrl" and
    // "updateDocsSiteUrl" where set, else the defaults above.
    static UpdateHosts fromSettings(const CustomContentSettings& settings);
};

// The latest version found by the check after the first frame, and what the
// update dialog shows of it. QML: `pageShell.updateInfo.*`.
class UpdateInfoNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the page shell")
    Q_PROPERTY(bool hasInfo READ hasInfo NOTIFY changed)
    Q_PROPERTY(bool hasNewerBuild READ newerBuild NOTIFY changed)
    Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY changed)
    Q_PROPERTY(QString notesText READ notesText NOTIFY changed)
    Q_PROPERTY(QString confirmLabel READ confirmLabel CONSTANT)
    Q_PROPERTY(QString versionsPage READ versionsPage CONSTANT)
public:
    explicit UpdateInfoNotifier(QObject* parent = nullptr);

    const std::optional<UpdateInfo>& updateInfo() const { return m_info; }
    // Stores the result of a check, logs "最新版本: " with the version (null
    // without one) and notifies.
    void setUpdateInfo(const std::optional<UpdateInfo>& info);
    void setRunningBuild(const QString& build) { m_runningBuild = build; }
    void setHosts(const UpdateHosts& hosts) { m_hosts = hosts; }
    const UpdateHosts& hosts() const { return m_hosts; }
    // The section the start-up's check takes its hosts from.
    void setCustomContent(SectionHolder<CustomContentSettings>* customContent) { m_customContent = customContent; }
    SectionHolder<CustomContentSettings>* customContent() const { return m_customContent; }
    // The proxy the check connects through (none: directly).
    void setNetwork(SectionHolder<NetworkSettings>* network) { m_network = network; }
    SectionHolder<NetworkSettings>* network() const { return m_network; }

    bool hasInfo() const { return m_info.has_value(); }
    bool newerBuild() const { return hasNewerBuild(m_info, m_runningBuild); }
    // "Latest version is 2.1.0(215)" in the interface language.
    QString dialogTitle() const;
    // "Update content:", then one "- " line a note (Chinese notes for a Chinese interface).
    QString notesText() const;
    QString confirmLabel() const;
    QString versionsPage() const { return m_hosts.versionsPage().toString(); }

signals:
    void changed();

private:
    std::optional<UpdateInfo> m_info;
    QString m_runningBuild;
    UpdateHosts m_hosts;
    SectionHolder<CustomContentSettings>* m_customContent = nullptr;
    SectionHolder<NetworkSettings>* m_network = nullptr;
};

// Reads the version file; any failure logs "获取最新版本失败：" with the error and gives none.
QCoro::Task<std::optional<UpdateInfo>> fetchLatestVersion(std::shared_ptr<HttpClient> client, QUrl versionFile);
// The check run once after the first frame: fetches and stores the result.
QCoro::Task<> checkLatestVersion(UpdateInfoNotifier& notifier, std::shared_ptr<HttpClient> client);
// The start-up's check: this build against the hosts of the notifier's loaded
// custom content settings. Without them nothing is asked (their hosts are unknown).
void startUpdateCheck(UpdateInfoNotifier& notifier);

} // namespace vantelo
