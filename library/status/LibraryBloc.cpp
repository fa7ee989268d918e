#include "library/status/LibraryBloc.h"

#include "core/bloc/TextForm.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "library/current/CurrentServerType.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"

namespace vantelo {

QString LibraryState::toString() const
{
    return TextForm(statusUpdated ? QStringLiteral("LibraryStatusUpdated") : QStringLiteral("LibraryInitial"))
        .field(u"scanning", scanning)
        .field(u"totalSongCount", totalSongCount)
        .field(u"serverType", serverType ? std::optional<QString>(serverTypeName(*serverType)) : std::nullopt)
        .field(u"nickname", nickname)
        .field(u"directMode", directMode)
        .field(u"avatarPath", avatarPath);
}

LibraryBloc::LibraryBloc(const ServerRegistry& servers, QObject* parent)
    : Bloc(QStringLiteral("LibraryBloc: "), LibraryState{}, parent), m_servers(servers)
{
    on<RefreshLibraryInfoEvent>([this](const RefreshLibraryInfoEvent&) { onRefreshLibraryInfo(); });
    on<ScanLibraryStatusEvent>([this](const ScanLibraryStatusEvent&) { return onScanLibraryStatus(); });
}

void LibraryBloc::onRefreshLibraryInfo()
{
    const ServerConfigPtr record = currentServerRecord(m_servers);
    LibraryState next = state();
    next.serverType = record ? std::optional(record->serverType) : std::nullopt;
    next.nickname = record ? record->nickname : std::nullopt;
    next.directMode = record && record->directMode;
    emitState(std::move(next));
    add(ScanLibraryStatusEvent{});
}

QCoro::Task<> LibraryBloc::onScanLibraryStatus()
{
    // Holding the record keeps its client alive across the wait.
    const ServerConfigPtr record = currentServerRecord(m_servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return;
    std::optional<ScanStatus> scan;
    try {
        MusicServerInfo info = co_await guarded(client->getServerStatus());
        scan = info.scanStatus;
    } catch (const OwnerGone&) {
        throw;
    } catch (...) {
        logError(QStringLiteral("获取扫描状态失败：") + errorText(std::current_exception()));
    }
    LibraryState next = state();
    next.statusUpdated = true;
    next.scanning = scan && scan->scanning;
    next.totalSongCount = scan ? scan->count.value_or(0) : 0;
    next.serverType = currentServerType(client);
    next.nickname = record->nickname;
    next.directMode = record->directMode;
    emitState(std::move(next));
}

} // namespace vantelo
