/*
 * Decides which of a record's addresses its client uses, and keeps the client's host index in step
 * with the record's list. The automatic choice tries a cellular-preferred backup, then the line
 * chosen earlier, then a race of all lines. A request that failed on the network clears the chosen
 * flag and runs that choice again. Switching by hand and replacing the list also write the record
 * and notify its device.
 */
#include "server/core/addresses/LineChoice.h"

#include "core/logging/Log.h"
#include "server/clients/MusicServerApi.h"
#include "server/core/addresses/AddressLocality.h"
#include "server/core/addresses/HostChangeNotice.h"
#include "server/http/ServerAuth.h"
#include "server/http/ServerHttpClient.h"
#include "server/records/ClientDevice.h"
#include "server/records/ServerConfig.h"

#include <QUrlQuery>

namespace vantelo {

namespace {

void tellHostChange(const MusicServerApi& client, bool isFirst)
{
    const ClientDevice* device = client.config().device();
    if (device && device->onHostChange)
        device->onHostChange(HostChangeNotice{isFirst});
}

bool onCellular(const MusicServerApi& client)
{
    const ClientDevice* device = client.config().device();
    return device && device->cellular;
}

QString describeHosts(const QList<HostInfo>& hosts)
{
    QStringList urls;
    for (const HostInfo& host : hosts)
        urls << host.url;
    return QLatin1Char('[') + urls.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Starts at 1 because index 0 is the main line: the mark counts on backups only, and the first
// marked one wins.
std::optional<int> cellularPreferredBackup(const QList<HostInfo>& hosts)
{
    for (int i = 1; i < hosts.size(); ++i) {
        if (hosts.at(i).cellularPreferred)
            return i;
    }
    return std::nullopt;
}

} // namespace

// A line with canModify set is no fallback even when it is plain and remote, so it races on equal
// terms with the encrypted ones.
bool isFallbackLine(const HostInfo& host) { return !host.canModify && isPlainRemoteAddress(host.url); }

bool plainRemoteLineInUse(const ServerConfig& config)
{
    const MusicServerApi* client = config.api();
    if (!client)
        return false;
    const int index = client->currentHostIndex;
    // The index is checked against the list before use; one outside it counts as no plain remote
    // line in use.
    return index >= 0 && index < config.hosts.size() && isFallbackLine(config.hosts.at(index));
}

QCoro::Task<std::optional<QString>> choosePreferredLine(MusicServerApi& client, AccessLineCheck check)
{
    ServerConfig& config = client.config();
    if (config.hosts.isEmpty() || !currentCredentials(config))
        co_return std::nullopt;
    // A single address is returned untested, with no notice and without touching the chosen flag,
    // since there is nothing to choose between.
    if (config.hosts.size() == 1) {
        // A copy first: GCC 12 moves from an lvalue named in co_return, which
        // would empty the record's only address.
        const QString only = config.hosts.first().url;
        co_return only;
    }

    // On cellular a marked backup is taken without a test and ahead of a line chosen earlier, so
    // the check is not sent at all.
    if (onCellular(client)) {
        if (const auto backup = cellularPreferredBackup(config.hosts)) {
            const QString url = config.hosts.at(*backup).url;
            logInfo(QStringLiteral("蜂窝网络下直接使用偏好线路：") + url);
            client.currentHostIndex = *backup;
            tellHostChange(client, false);
            client.setLineChosen(true);
            co_return url;
        }
    }

    // A plain line outside the local network is not kept just because it
    // still answers: the race gives an encrypted line the chance to win.
    const QString inUse = client.baseUrl();
    if (client.lineChosen() && !isFallbackLine(config.hosts.at(client.currentHostIndex))) {
        // No failure hold here: when the line in use fails, the race can start at once. The index
        // 0 is a filler, as only the ok flag is read.
        const LineTestResult current = co_await guarded(client.lifeGuard(), testAccessAddress(check, inUse, 0, std::nullopt));
        if (current.ok) {
            logDebug(QStringLiteral("主线路连接成功，直接使用主线路"));
            tellHostChange(client, client.currentHostIndex == 0);
            co_return client.baseUrl();
        }
    }

    // Built in the order of the hosts, so the winner's index in the race is also its index in the
    // record: if the third line wins, 2 becomes the current index.
    QList<AccessLine> lines;
    for (const HostInfo& host : config.hosts)
        lines.append(AccessLine{host.url, isFallbackLine(host)});
    // The client is reached again after each wait only while it lives.
    const std::optional<int> winner = co_await guarded(client.lifeGuard(), raceAccessLines(lines, check));
    if (!winner) {
        // With the flag cleared, the next call skips the quick test of the current line and goes
        // to the race, unless a cellular backup applies.
        client.setLineChosen(false);
        logDebug(QStringLiteral("No available host: ") + describeHosts(config.hosts));
        co_return std::nullopt;
    }
    logDebug(QStringLiteral("线路测试成功，切换至线路 ") + QString::number(*winner));
    client.currentHostIndex = *winner;
    tellHostChange(client, *winner == 0);
    client.setLineChosen(true);
    co_return client.baseUrl();
}

QCoro::Task<> chooseLineAfterFailure(MusicServerApi& client, HttpError failure)
{
    // An error that is not a network failure would not be cured by another line, and with one host
    // there is no other; the caller gets the original error back.
    if (!failure.isNetworkFailure() || client.config().hosts.size() <= 1)
        throw failure;
    // Cleared before choosing, otherwise the line that has just failed would be tested by itself
    // first. It still takes part in the race.
    client.setLineChosen(false);
    // Awaited into named locals: GCC 12 destroys temporaries of a co_await
    // inside a condition twice.
    QCoro::Task<std::optional<QString>> choice = choosePreferredLine(client);
    const std::optional<QString> line = co_await std::move(choice);
    if (!line)
        throw failure;
    client.setLineChosen(true);
}

QCoro::Task<std::optional<QString>> choosePreferredLine(MusicServerApi& client)
{
    return choosePreferredLine(client, hostCheckOf(client));
}

namespace {

QCoro::Task<void> sendHostCheck(MusicServerApi& client, QString url)
{
    const HostCheckRequest check = client.hostCheckRequest();
    // Stored addresses end with "/", so the path is simply appended.
    QUrl target(url + check.path);
    if (!check.query.isEmpty()) {
        // Starts from the target's own query, so parameters already present in the path are kept
        // and the check's pairs are added after them.
        QUrlQuery query(target);
        for (const auto& [key, value] : check.query)
            query.addQueryItem(key, value);
        target.setQuery(query);
    }
    ServerConfig& config = client.config();
    const ServerCredentials* credentials = currentCredentials(config);
    const HttpHeaders headers = credentials ? serverAuthHeaders(*credentials, config.serverType) : HttpHeaders();
    // A check that meets an expired session renews it like any other request.
    const HttpResponse reply =
        co_await client.http().main->get(target, headers, requestExtra(config, client.sessionRenewal()));
    // The line test counts an exception as a failure, so an address that answers with anything but
    // 200, even 204, loses like one that is silent.
    if (reply.statusCode != 200)
        throw std::runtime_error("HTTP status " + std::to_string(reply.statusCode));
}

} // namespace

AccessLineCheck hostCheckOf(MusicServerApi& client)
{
    // The client is captured by reference, so the check must not be used after the client is gone.
    // The URL is copied into the coroutine's own frame.
    return [&client](const QString& url) { return sendHostCheck(client, url); };
}

QCoro::Task<bool> switchAccessAddress(MusicServerApi& client, QList<HostInfo> hosts, HostInfo host)
{
    const qsizetype position = hosts.indexOf(host);
    if (position < 0)
        co_return false;
    // The address in use is not pinged again; choosing it still stores the new list and its
    // position there.
    if (host.url != client.baseUrl()) {
        bool answered = false;
        // A ping that throws is logged and then treated like one that answers false. The record
        // and the index change only after this point, so a failed switch leaves both as they were.
        try {
            answered = co_await guarded(client.lifeGuard(), client.ping(host.url));
        } catch (const std::exception& error) {
            logError(QStringLiteral("host ") + host.url + QStringLiteral(" test error: ") + QString::fromUtf8(error.what()));
        }
        if (!answered)
            co_return false;
    }
    ServerConfig& config = client.config();
    config.hosts = hosts;
    client.currentHostIndex = int(position);
    tellHostChange(client, position == 0);
    if (const ClientDevice* device = config.device())
        device->notifyChanged();
    co_return true;
}

bool replaceServerHosts(MusicServerApi& client, const QList<HostInfo>& hosts)
{
    const QString inUse = client.baseUrl();
    // The address in use must survive in the new list, or nothing is changed. If it moves from
    // position 2 to 0, the index becomes 0 and the client stays on the same address, so no host
    // change is told.
    const auto found = std::find_if(hosts.begin(), hosts.end(), [&](const HostInfo& host) { return host.url == inUse; });
    if (found == hosts.end())
        return false;
    ServerConfig& config = client.config();
    config.hosts = hosts;
    client.currentHostIndex = int(found - hosts.begin());
    if (const ClientDevice* device = config.device())
        device->notifyChanged();
    return true;
}

} // namespace vantelo
