/*
 * Keeps the current server's name, kind, mode, scan flag and song count as one state. Both a
 * refresh and a scan request describe what they learned as a `LibraryStateChange`, merge it into
 * the old state with `copyLibraryState` and emit the result. A refresh reads the local record
 * only, while a scan request waits for the server and must check afterwards that the same record
 * is still current.
 */
#include "library/status/LibraryBloc.h"

#include "core/bloc/TextForm.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "library/current/CurrentServerType.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"

namespace vantelo {

namespace {

// Leaves `statusUpdated` false, which marks the start state. The kind is filled in even without a
// record, whereas `recordFields` clears it in that case.
LibraryState initialLibraryState(const ServerRegistry& servers)
{
    const ServerConfigPtr record = currentServerRecord(servers);
    LibraryState initial;
    initial.serverType = currentServerType(servers);
    initial.nickname = record ? record->nickname : std::nullopt;
    initial.directMode = record && record->directMode;
    return initial;
}

// The record's name, its kind as `kind` and its mode; cleared without a record.
LibraryStateChange recordFields(const ServerConfig* record, MusicServerType kind)
{
    LibraryStateChange change;
    change.directMode = record && record->directMode;
    change.serverType = record ? std::optional(kind) : std::nullopt;
    // An empty value alone means "keep the old one" to `copyLibraryState`, so clearing needs its
    // own flag.
    change.clearServerType = !record;
    change.nickname = record ? record->nickname : std::nullopt;
    // Also set when a record exists but has no nickname; otherwise the name of the previous server
    // would stay.
    change.clearNickname = !change.nickname;
    return change;
}

} // namespace

QString LibraryState::toString() const
{
    QString text = TextForm(statusUpdated ? QStringLiteral("LibraryStatusUpdated") : QStringLiteral("LibraryInitial"))
                       .field(u"scanning", scanning)
                       .field(u"totalSongCount", totalSongCount)
                       .field(u"serverType",
                              serverType ? std::optional<QString>(serverTypeName(*serverType)) : std::nullopt)
                       .field(u"nickname", nickname)
                       .field(u"directMode", directMode)
                       .field(u"avatarPath", avatarPath);
    // This holder's form closes without a blank: "… avatarPath: null}".
    text.chop(2);
    return text + u'}';
}

// A clear flag wins over a given value, and a given value wins over the old one. With an old count
// of 120, a change without a count keeps 120, while a change with a count of 0 gives 0.
// `avatarPath` is not copied, so it is empty in the new state.
LibraryState copyLibraryState(const LibraryState& from, const LibraryStateChange& change)
{
    LibraryState next;
    next.statusUpdated = true;
    next.directMode = change.directMode;
    next.scanning = change.scanning.value_or(from.scanning);
    next.totalSongCount = change.totalSongCount.value_or(from.totalSongCount);
    next.serverType = change.clearServerType ? std::nullopt : change.serverType ? change.serverType : from.serverType;
    next.nickname = change.clearNickname ? std::nullopt : change.nickname ? change.nickname : from.nickname;
    return next;
}

LibraryBloc::LibraryBloc(const ServerRegistry& servers, QObject* parent)
    : Bloc(QStringLiteral("LibraryBloc: "), initialLibraryState(servers), parent), m_servers(servers)
{
    on<RefreshLibraryInfoEvent>([this](const RefreshLibraryInfoEvent&) { onRefreshLibraryInfo(); });
    on<ScanLibraryStatusEvent>([this](const ScanLibraryStatusEvent&) { return onScanLibraryStatus(); });
    on<UpdateLibraryAvatarEvent>([](const UpdateLibraryAvatarEvent&) {});
}

void LibraryBloc::onRefreshLibraryInfo()
{
    const ServerConfigPtr record = currentServerRecord(m_servers);
    // The scan flag and the song count are not part of `recordFields`, so a refresh carries them
    // over unchanged.
    emitState(copyLibraryState(state(), recordFields(record.get(), currentServerType(m_servers))));
    add(UpdateLibraryAvatarEvent{});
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
        // Must come before the catch-all: the holder is gone, and the code below would use its
        // members.
        throw;
    } catch (...) {
        logError(QStringLiteral("获取扫描状态失败：") + errorText(std::current_exception()));
    }
    // Compares the record object and not a server id, so a record replaced during the wait counts
    // as a change too.
    if (currentServerRecord(m_servers) == record) {
        // The kind is taken from the client that was asked, so it belongs to the same server as
        // the count.
        LibraryStateChange change = recordFields(record.get(), currentServerType(client));
        // `scan` is empty after a failure and also when the reply had no scan status; both give
        // false and 0. A status without a count keeps its scan flag and gives 0 songs.
        change.scanning = scan && scan->scanning;
        change.totalSongCount = scan ? scan->count.value_or(0) : 0;
        emitState(copyLibraryState(state(), change));
    } else {
        logDebug(QStringLiteral("LibraryBloc: 丢弃已切换服务器的扫描状态"));
    }
    add(UpdateLibraryAvatarEvent{});
}

} // namespace vantelo
