/*
 * Builds the rows of the data page for either direction, keeps their ticks and runs the action
 * button. One factory fills the rows from the registry for sending, the other by parsing the
 * received payload, whose text is kept unchanged. The setters change ticks and emit changed;
 * button state and label are worked out afresh from the ticks and the client's poll count. Finally
 * press turns the ticks into choices and either bundles and sends them, or applies the kept
 * payload.
 */
#include "library/transfer/DataTransferPageModel.h"

#include "core/settings/CustomApiConfig.h"
#include "core/logging/Log.h"
#include "core/settings/NetworkSettings.h"
#include "library/transfer/TransferTexts.h"
#include "server/registry/ServerRegistry.h"
#include "server/settings/SettingsBundle.h"

#include <QUrl>

namespace vantelo {

namespace {

// The hosts the custom API settings send to, each once.
QString customApiHosts(const CustomApiConfig& config)
{
    QStringList hosts;
    for (const std::optional<QString>& url :
         {config.lyricUrl, config.lyricConfirmUrl, config.coverUrl, config.songDetailUrl, config.googleTranslateBaseUrl}) {
        // A URL that is absent or has no host part, such as text without a scheme, is left out.
        // URLs that differ in path or port but share a host add a single entry.
        const QString host = url ? QUrl(*url).host() : QString();
        if (!host.isEmpty() && !hosts.contains(host))
            hosts << host;
    }
    return hosts.join(QStringLiteral(", "));
}

// A part of a received payload, or none when the peer sent it malformed: the
// page then offers no row for it (and so never applies it).
template<typename Read>
auto readReceived(const char* part, Read read) -> decltype(read())
{
    try {
        return read();
    } catch (const std::runtime_error&) {
        // The reader's message may quote the peer's values: only the part is named.
        logWarning(QStringLiteral("接收的数据无法读取：") + QString::fromLatin1(part));
        // The empty value fits each caller: none for an optional section, an empty list for the
        // servers. Exceptions that do not derive from std::runtime_error pass through.
        return {};
    }
}

TransferServerRow serverRow(const ServerConfig& server, bool checked)
{
    const QString title = server.nickname && !server.nickname->isEmpty() ? *server.nickname
                                                                         : serverTypeDisplayName(server.serverType);
    return TransferServerRow{server.id(), title, serverLogoAsset(server.serverType), checked};
}

} // namespace

QString serverLogoAsset(MusicServerType type)
{
    // There is no default case, so compilers that warn about unhandled enum values point out a
    // kind added without a logo.
    switch (type) {
    case MusicServerType::subsonic: return QStringLiteral("assets/images/subsonic_logo.png");
    case MusicServerType::navidrome: return QStringLiteral("assets/images/navidrome_logo.png");
    case MusicServerType::jellyfin: return QStringLiteral("assets/images/jellyfin_logo.png");
    case MusicServerType::emby: return QStringLiteral("assets/images/emby_logo.webp");
    case MusicServerType::audioStation: return QStringLiteral("assets/images/audio_station_logo.png");
    case MusicServerType::plex: return QStringLiteral("assets/images/plex_logo.png");
    }
    return {};
}

// The references and pointers are borrowed, so their objects must outlive the model. The two
// pointers are null in send mode, where press does not reach the code that dereferences them.
DataTransferPageModel::DataTransferPageModel(ServerRegistry& registry, SettingsSections& settings, SecretStore* secrets,
                                             AppBloc* appBloc, bool isSender)
    : m_registry(registry), m_settings(settings), m_secrets(secrets), m_appBloc(appBloc), m_isSender(isSender)
{
    // The client's poll count feeds buttonEnabled and buttonLabel, so its signal has to reach the
    // page as the model's own.
    connect(&m_client, &DataTransferClient::changed, this, &DataTransferPageModel::changed);
}

std::unique_ptr<DataTransferPageModel> DataTransferPageModel::forSending(ServerRegistry& registry,
                                                                         SettingsSections& settings,
                                                                         QString targetText, QString targetName)
{
    std::unique_ptr<DataTransferPageModel> model(new DataTransferPageModel(registry, settings, nullptr, nullptr, true));
    model->m_targetText = std::move(targetText);
    model->m_targetName = std::move(targetName);
    model->m_sections = {
        TransferSectionRow{TransferSection::customApi, transferText::customApi.text(), {}, false},
        TransferSectionRow{TransferSection::network, transferText::networkSettings.text(), {}, false},
    };
    // Servers start unticked here, so the button stays disabled until the user picks at least one.
    for (const ServerConfigPtr& server : loadServersSetting(registry, SettingsTransfer{}))
        model->m_servers << serverRow(*server, false);
    return model;
}

std::unique_ptr<DataTransferPageModel> DataTransferPageModel::forReceiving(ServerRegistry& registry, SettingsSections& settings,
                                                                           SecretStore& secrets, AppBloc& appBloc,
                                                                           QString data)
{
    std::unique_ptr<DataTransferPageModel> model(new DataTransferPageModel(registry, settings, &secrets, &appBloc, false));
    model->m_data = std::move(data);
    SettingsTransfer transfer;
    transfer.incoming = true;
    // The rows built from this are a preview: press later hands the same text to applyReceivedData
    // together with the ticks.
    transfer.bundleText = model->m_data;
    // A row per section the payload carries, unticked: proxies and interface
    // hosts are taken only on purpose.
    if (const std::optional<CustomApiConfig> customApi =
            readReceived("customApi", [&] { return loadCustomApiConfig(transfer); }))
        model->m_sections << TransferSectionRow{TransferSection::customApi, transferText::customApi.text(),
                                                customApiHosts(*customApi), false};
    if (const std::optional<NetworkSettings> network =
            readReceived("network", [&] { return networkSettingsFromBundle(transfer); }))
        model->m_sections << TransferSectionRow{TransferSection::network, transferText::networkSettings.text(),
                                                network->proxyAddress.value_or(QString()), false};
    // Received servers start ticked, so a payload with one server enables the button at once. A
    // servers part that cannot be read gives no rows, and the button then stays disabled even if a
    // section is ticked.
    for (const ServerConfigPtr& server :
         readReceived("servers", [&] { return loadServersSetting(registry, transfer); }))
        model->m_servers << serverRow(*server, true);
    return model;
}

QString DataTransferPageModel::title() const
{
    return m_isSender ? transferText::sendData.text() : transferText::receiveData.text();
}

QString DataTransferPageModel::libraryListHeading() const
{
    return m_servers.isEmpty() ? QString() : transferText::libraryList.text();
}

bool DataTransferPageModel::buttonEnabled() const
{
    // Ticked sections alone do not enable the button: a server must be ticked too. While the
    // client still counts polls, a second press is refused.
    return m_client.remainingPolls() <= 0 && !checkedServerIds().isEmpty();
}

QString DataTransferPageModel::buttonLabel() const
{
    if (!m_isSender)
        return transferText::save.text();
    return m_client.remainingPolls() > 0 ? transferText::waitingFor(m_targetName) : transferText::sendTo(m_targetName);
}

void DataTransferPageModel::setSectionChecked(TransferSection section, bool checked)
{
    for (TransferSectionRow& row : m_sections) {
        if (row.section == section)
            row.checked = checked;
    }
    emit changed();
}

void DataTransferPageModel::setServerChecked(const QString& id, bool checked)
{
    for (TransferServerRow& row : m_servers) {
        if (row.id == id)
            row.checked = checked;
    }
    emit changed();
}

bool DataTransferPageModel::sectionChecked(TransferSection section) const
{
    for (const TransferSectionRow& row : m_sections) {
        if (row.section == section)
            return row.checked;
    }
    // A section without a row reads as unticked, so press does not ask for a part the payload
    // lacked.
    return false;
}

QStringList DataTransferPageModel::checkedServerIds() const
{
    QStringList ids;
    for (const TransferServerRow& row : m_servers) {
        if (row.checked)
            ids << row.id;
    }
    return ids;
}

QCoro::Task<WithOutcome<bool>> DataTransferPageModel::press(BusyScope busy)
{
    // The check is repeated because press can be called without the button; false keeps the page
    // open.
    if (!buttonEnabled())
        co_return {false, Outcome::none()};
    if (m_isSender) {
        // The order inside the braces matters: this struct takes customApi first, while
        // ReceivedDataChoices below takes network first. Both values are bools, so a swap would
        // compile unnoticed.
        const SettingsBundleChoices choices{sectionChecked(TransferSection::customApi),
                                            sectionChecked(TransferSection::network), checkedServerIds()};
        // The payload is built before the first wait, so ticks changed during the consent poll do
        // not alter what is sent.
        const QString payload = settingsBundle(m_registry, m_settings, choices);
        const Outcome outcome = co_await m_client.sendTransferData(m_targetText, payload, std::move(busy));
        co_return {!outcome.failed(), outcome};
    }
    const ReceivedDataChoices choices{sectionChecked(TransferSection::network),
                                      sectionChecked(TransferSection::customApi), checkedServerIds()};
    const ApplyReceivedOutcome outcome =
        co_await applyReceivedData(m_registry, m_settings, *m_secrets, *m_appBloc, m_data, choices, std::move(busy));
    co_return {outcome == ApplyReceivedOutcome::closePage, Outcome::none()};
}

} // namespace vantelo
