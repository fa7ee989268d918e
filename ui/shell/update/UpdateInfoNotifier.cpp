/*
 * Fetches the version file, keeps the outcome and builds the update dialog's texts from it.
 * startUpdateCheck() sets the hosts and the running build, then starts checkLatestVersion(), which
 * awaits fetchLatestVersion() and hands the result to setUpdateInfo(); the changed signal then
 * makes QML read the properties again. A failed fetch is logged and stored as no information.
 */
#include "ui/shell/update/UpdateInfoNotifier.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/settings/CustomContentSettings.h"
#include "core/shell/PackageInfo.h"
#include "core/text/Localization.h"
#include "core/text/Message.h"
#include "server/http/HttpClient.h"
#include "server/http/ProxyRule.h"

#include <QPointer>

namespace vantelo {

namespace {
const Message kLatestVersion{"latestVersionPrefix", "最新版本: ", "最新版本: ", "Última versión: ", "Latest version is "};
const Message kUpdateContent{"updateContent", "更新内容:", "更新內容:", "Contenido de actualización:", "Update content:"};
const Message kGoToDownload{"goToDownloadPage", "前往下载页", "前往下載頁", "Ir a página de descarga", "Go to download page"};
} // namespace

// The leading slash makes the path absolute, so a path in the configured host address is replaced,
// not extended.
QUrl UpdateHosts::versionFile() const { return fileServer.resolved(QUrl(QStringLiteral("/vantelo/latest_version.json"))); }

QUrl UpdateHosts::versionsPage() const
{
    return documentationSite.resolved(QUrl(QStringLiteral("/docs/versions/latest")));
}

UpdateHosts UpdateHosts::fromSettings(const CustomContentSettings& settings)
{
    UpdateHosts hosts;
    if (settings.updateFileServerUrl)
        hosts.fileServer = QUrl(*settings.updateFileServerUrl);
    if (settings.updateDocsSiteUrl)
        hosts.documentationSite = QUrl(*settings.updateDocsSiteUrl);
    return hosts;
}

UpdateInfoNotifier::UpdateInfoNotifier(QObject* parent) : QObject(parent)
{
    // The title and notes are built at each read in the current language, so a language change has
    // to announce them too.
    connect(&Localization::instance(), &Localization::languageChanged, this, &UpdateInfoNotifier::changed);
}

void UpdateInfoNotifier::setUpdateInfo(const std::optional<UpdateInfo>& info)
{
    // An empty result also replaces an earlier one, and newerBuild() is then false.
    m_info = info;
    logInfo(QStringLiteral("最新版本: ") + (info ? info->version : QStringLiteral("null")));
    emit changed();
}

QString UpdateInfoNotifier::dialogTitle() const
{
    if (!m_info)
        return {};
    return kLatestVersion.text() + m_info->version + u'(' + QString::number(m_info->build) + u')';
}

QString UpdateInfoNotifier::notesText() const
{
    if (!m_info)
        return {};
    // Notes exist in two languages only; a Spanish interface gets a Spanish heading above English
    // notes.
    const bool chinese = Localization::instance().languageCode() == QLatin1String("zh");
    // The empty string puts a blank line between the heading and the notes.
    QStringList lines{kUpdateContent.text(), QString()};
    for (const QString& note : chinese ? m_info->list : m_info->enList)
        lines.append(QStringLiteral("- ") + note);
    return lines.join(u'\n');
}

QString UpdateInfoNotifier::confirmLabel() const { return kGoToDownload.text(); }

// Client and address are taken by value because the coroutine outlives the call: its own copies
// last across the wait. Errors from the request, the parsing and the member checks all end in the
// one catch.
QCoro::Task<std::optional<UpdateInfo>> fetchLatestVersion(std::shared_ptr<HttpClient> client, QUrl versionFile)
{
    try {
        QCoro::Task<HttpResponse> request = client->get(versionFile);
        HttpResponse response = co_await std::move(request);
        co_return updateInfoFromJson(response.json());
    } catch (...) {
        logError(QStringLiteral("获取最新版本失败：") + errorText(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<> checkLatestVersion(UpdateInfoNotifier& notifier, std::shared_ptr<HttpClient> client)
{
    // The notifier may be destroyed during the wait. The guard and the address are therefore taken
    // before it, and afterwards only the guard is used, not the reference.
    QPointer<UpdateInfoNotifier> guard(&notifier);
    const QUrl versionFile = notifier.hosts().versionFile();
    QCoro::Task<std::optional<UpdateInfo>> fetch = fetchLatestVersion(client, versionFile);
    std::optional<UpdateInfo> info = co_await std::move(fetch);
    if (guard)
        guard->setUpdateInfo(info);
}

} // namespace vantelo

namespace vantelo {

void startUpdateCheck(UpdateInfoNotifier& notifier)
{
    SectionHolder<CustomContentSettings>* customContent = notifier.customContent();
    if (!customContent || !customContent->isLoaded()) {
        logWarning(QStringLiteral("[update] no settings, no update check"));
        return;
    }
    // Hosts and running build must be in place before the check starts: it reads the hosts at
    // once, and these setters emit no signal of their own.
    notifier.setHosts(UpdateHosts::fromSettings(customContent->get()));
    notifier.setRunningBuild(packageInfo().buildNumber);
    // Runs on its own; the notifier's guard keeps it from a closed shell.
    HttpClientOptions options;
    // The lambda keeps the pointer, not a copy of the settings: each call reads the rule from the
    // section as it then stands, so the section must outlive the client.
    if (SectionHolder<NetworkSettings>* network = notifier.network())
        options.proxyRule = [network] { return currentProxyRule(*network); };
    checkLatestVersion(notifier, HttpClient::create(std::move(options)));
}

} // namespace vantelo
