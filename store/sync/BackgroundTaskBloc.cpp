/*
 * Turns events into published states for three kinds of background work: the host check, the
 * library synchronisation and the downloads. The constructor registers one handler per event type,
 * then subscribes to the bus, whose messages mostly come back as events through `add`. Work in
 * progress lists and unlists its tasks with add and remove events, directly or through the sink,
 * so the task list changes only in those two handlers. The host check keeps its own state in
 * m_hostCheck, which is read again after each wait because a cancel may have cleared it.
 */
#include "store/sync/BackgroundTaskBloc.h"

#include "core/logging/Log.h"
#include "core/platform/Connectivity.h"
#include "core/time/Clock.h"
#include "model/events/AppEvents.h"
#include "server/clients/MusicServerApi.h"
#include "server/core/addresses/LineChoice.h"
#include "server/registry/ServerRegistry.h"
#include "store/download/AudioDownloadRunner.h"
#include "store/sync/ServerSyncRunner.h"

#include <algorithm>

namespace vantelo {

namespace {

// Unforced host checks run at most this often.
constexpr qint64 kHostCheckIntervalSeconds = 720;

QString networkLabel(ConnectivityResult type)
{
    switch (type) {
    case ConnectivityResult::bluetooth:
        return QStringLiteral("蓝牙");
    case ConnectivityResult::wifi:
        return QStringLiteral("WiFi");
    case ConnectivityResult::ethernet:
        return QStringLiteral("以太网");
    case ConnectivityResult::mobile:
        return QStringLiteral("移动网络");
    case ConnectivityResult::vpn:
        return QStringLiteral("VPN");
    case ConnectivityResult::none:
    case ConnectivityResult::other:
        break;
    }
    // Shared by `none` and `other`.
    return QStringLiteral("无");
}

} // namespace

BackgroundTaskBloc::BackgroundTaskBloc(AudioDownloadRunner& downloads, ServerSyncRunner& sync,
                                       ServerRegistry& registry, AppEventBus& bus,
                                       const ConnectivityState& connectivity, QObject* parent)
    : Bloc(QStringLiteral("BackgroundTaskBloc："), BackgroundTaskInitial{}, parent),
      m_downloads(downloads),
      m_sync(sync),
      m_registry(registry),
      m_bus(bus),
      m_connectivity(connectivity)
{
    on<AddBackgroundTaskEvent>([this](const AddBackgroundTaskEvent& event) {
        emitWith<BackgroundTaskUpdated>([&](BackgroundTaskFields& next) {
            // The new task goes first and an older one of the same type is dropped, so a repeated
            // add replaces the entry. Adding connectServer to [loadingData, connectServer] gives
            // [connectServer, loadingData].
            QList<BackgroundTask> tasks{event.task};
            for (const BackgroundTask& task : next.tasks) {
                if (task.type != event.task.type)
                    tasks.append(task);
            }
            next.tasks = tasks;
            if (event.task.type == BackgroundTaskType::downloadAudio)
                next.downloadCount = event.task.pendingCount;
        });
    });
    on<RemoveBackgroundTaskEvent>([this](const RemoveBackgroundTaskEvent& event) {
        // The same change serves all three state classes below; the class tells listeners which
        // work ended. Removing a type that is not listed still emits a state.
        const auto without = [&](BackgroundTaskFields& next) {
            next.tasks.removeIf([&](const BackgroundTask& task) { return task.type == event.taskType; });
            if (event.taskType == BackgroundTaskType::downloadAudio)
                next.downloadCount = 0;
        };
        if (event.taskType == BackgroundTaskType::connectServer)
            emitWith<ConnectServerTaskFinished>(without);
        else if (event.taskType == BackgroundTaskType::loadingData) {
            emitWith<SyncServerDataTaskFinished>(without);
            // Published after the state without the task has been emitted.
            m_bus.publishEvent(LibrarySyncEndedEvent{});
        }
        else
            emitWith<BackgroundTaskUpdated>(without);
    });
    on<StartServerDataSyncEvent>([this](const StartServerDataSyncEvent& event) -> QCoro::Task<> {
        co_await guarded(m_sync.startServerDataSync(sink(), event.force, event.server));
    });
    on<CancelServerDataSyncEvent>([this](const CancelServerDataSyncEvent& event) {
        // A running sync of the server stops at its next step. The cancel is
        // answered now, sync or none: a restart waits for the answer to connect.
        if (event.serverId)
            m_sync.cancelServerDataSync(*event.serverId);
        // Only the state class changes here; a listed sync task stays until its remove event
        // comes.
        emitWith<SyncServerDataTaskCanceled>([](BackgroundTaskFields&) {});
    });
    on<StartOfflineModeCheckEvent>([this](const StartOfflineModeCheckEvent& event) -> QCoro::Task<> {
        // Clearing both fields gets a forced check past the guard against a second check as well
        // as the time limit.
        if (event.force) {
            m_hostCheck.connecting = false;
            m_hostCheck.lastCheckTime.reset();
        }
        // Awaited first, so the state emitted next carries the line the check settled on.
        co_await guarded(checkServerHosts(event.autoSwitch, event.force));
        emitWith<BackgroundTaskUpdated>([this](BackgroundTaskFields& next) { next.useBakHost = m_hostCheck.useBakHost; });
    });
    on<CancelOfflineModeCheckEvent>([this](const CancelOfflineModeCheckEvent&) {
        // A check still waiting for a reply finds the flag cleared when it wakes and leaves
        // useBakHost alone. With the time reset, the next unforced check need not wait out the
        // interval.
        m_hostCheck.connecting = false;
        m_hostCheck.lastCheckTime.reset();
    });
    on<StartDownloadAudioEvent>([this](const StartDownloadAudioEvent& event) -> QCoro::Task<> {
        co_await guarded(startDownloads(event.checkDownloadPlaylist));
    });
    on<CancelDownloadAudioEvent>([this](const CancelDownloadAudioEvent&) -> QCoro::Task<> { co_await guarded(cancelDownloads()); });
    on<OnHostChangedEvent>([this](const OnHostChangedEvent& event) {
        // Kept in the check's state as well, because the next finished check copies its value from
        // there into the published fields.
        m_hostCheck.useBakHost = !event.isFirst;
        emitWith<BackgroundTaskUpdated>([&](BackgroundTaskFields& next) { next.useBakHost = !event.isFirst; });
    });

    m_subscriptions << bus.eventsOfType<ConnectivityResult>().listen(
        this, [this](const ConnectivityResult& type) { onNetworkType(type); });
    m_subscriptions << bus.eventsOfType<AppLifecycleChangedEvent>().listen(
        this, [this](const AppLifecycleChangedEvent& event) {
            // Neither forced nor switching lines: it is subject to the interval and pings the line
            // in use.
            if (event.state == QStringLiteral("AppLifecycleState.resumed"))
                add(StartOfflineModeCheckEvent{false, false});
        });
    m_subscriptions << bus.eventsOfType<ServerHostChangedEvent>().listen(
        this, [this](const ServerHostChangedEvent& event) { add(OnHostChangedEvent{event.isFirst}); });
}

BackgroundTaskBloc::~BackgroundTaskBloc() { closeHolder(); }

void BackgroundTaskBloc::closeHolder()
{
    // Subscriptions end before close(), so no bus message can add an event to a closed holder.
    for (BusSubscription& subscription : m_subscriptions)
        subscription.cancel();
    m_subscriptions.clear();
    close();
}

BackgroundTaskSink BackgroundTaskBloc::sink()
{
    // The work holding the sink may outlive this object. QPointer turns null when the object is
    // destroyed, and later events are dropped.
    QPointer<BackgroundTaskBloc> self(this);
    return [self](BackgroundTaskEvent event) {
        if (self)
            self->add(std::move(event));
    };
}

void BackgroundTaskBloc::onNetworkType(ConnectivityResult type)
{
    // The last type starts as `none`, so a first report of `none` does nothing, and a repeated
    // report starts no second check.
    if (type == m_lastConnectivity)
        return;
    m_lastConnectivity = type;
    logInfo(QStringLiteral("当前网络连接类型：") + networkLabel(type));
    if (type == ConnectivityResult::wifi) {
        // Back home: the main line is tried first again.
        if (MusicServerApi* client = currentServerEntry(m_registry))
            client->currentHostIndex = 0;
    }
    // Other kinds, such as ethernet or VPN, are only remembered and logged.
    if (type == ConnectivityResult::mobile || type == ConnectivityResult::wifi)
        add(StartOfflineModeCheckEvent{true, true});
}

QCoro::Task<> BackgroundTaskBloc::checkServerHosts(bool autoSwitch, bool force)
{
    // Done before the early returns, so the device learns the network kind even when the check
    // itself is skipped.
    if (const ClientDevicePtr device = m_registry.clientDevice())
        device->cellular = m_connectivity.current() == ConnectivityResult::mobile;
    if (m_hostCheck.connecting) {
        logDebug(QStringLiteral("正在连接服务器，跳过检测"));
        co_return;
    }
    const QDateTime now = Clock::instance().now();
    // Measured from the start of the last check: after 719 seconds an unforced check is skipped,
    // after 720 it runs.
    if (!force && m_hostCheck.lastCheckTime && m_hostCheck.lastCheckTime->secsTo(now) < kHostCheckIntervalSeconds)
        co_return;
    // The current record, not a bare client: the record owns its client, and
    // holding it keeps the client alive through the waits below.
    const ServerConfigPtr record = currentServerRecord(m_registry);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client) {
        logWarning(QStringLiteral("未检测到已配置的媒体服务器"));
        co_return;
    }
    add(AddBackgroundTaskEvent{connectServerTask()});
    // Set before the first wait, so a check event handled during the wait stops at the guard
    // above. Returning earlier for want of a client leaves the time untouched, so such an attempt
    // doesn't use up the interval.
    m_hostCheck.connecting = true;
    m_hostCheck.lastCheckTime = now;

    if (m_connectivity.current() == ConnectivityResult::none) {
        logWarning(QStringLiteral("当前无网络连接"));
    } else {
        try {
            bool answered = false;
            // Starts true so that, without autoSwitch, the line in use is pinged. When the choice
            // finds no line, the ping is skipped and useBakHost keeps its value.
            bool lineFound = true;
            if (autoSwitch) {
                const std::optional<QString> chosen = co_await guarded(choosePreferredLine(*client));
                logDebug(QStringLiteral("自动切换服务器: ") + printed(chosen));
                lineFound = chosen.has_value();
            }
            if (lineFound) {
                answered = co_await guarded(client->ping());
                logDebug(QStringLiteral("网络测试结果: ") + printed(answered));
            }
            // Only an answered check that is still wanted decides this. Index 0 is the main line,
            // so index 1 gives true.
            if (answered && m_hostCheck.connecting)
                m_hostCheck.useBakHost = client->currentHostIndex > 0;
        } catch (const std::exception& error) {
            // The error goes no further, so the steps below still run and unlist the task.
            logError(QStringLiteral("ping server error: ") + QString::fromUtf8(error.what()));
        }
    }
    // Also reached with no network, no line found or a failed ping. The flag is tested again
    // because a cancel may have cleared it during the waits.
    if (m_hostCheck.connecting) {
        m_hostCheck.connecting = false;
        add(RemoveBackgroundTaskEvent{BackgroundTaskType::connectServer});
    }
}

QCoro::Task<> BackgroundTaskBloc::startDownloads(bool checkDownloadPlaylist)
{
    // With the flag set, the favourites pass gets the sink to report through, and this call
    // neither counts the queue nor starts the worker.
    if (checkDownloadPlaylist) {
        co_await guarded(m_downloads.autoDownloadFavorites(sink()));
        co_return;
    }
    const qint64 count = co_await guarded(m_downloads.countDownloadTasks());
    if (count > 0) {
        // `running` is read before the worker is started below, so the entry shows the state as it
        // was when this event was handled.
        add(AddBackgroundTaskEvent{BackgroundTask{BackgroundTaskType::downloadAudio, true, m_downloads.running, count,
                                                  std::nullopt, QStringLiteral("/downloads")}});
    } else {
        add(RemoveBackgroundTaskEvent{BackgroundTaskType::downloadAudio});
    }
    // A start while the worker runs only refreshes the entry; a second loop is not begun.
    if (count > 0 && !m_downloads.running)
        m_downloads.downloadNextTask(sink()); // the worker loop runs on by itself
}

QCoro::Task<> BackgroundTaskBloc::cancelDownloads()
{
    m_downloads.cancel();
    // Counted after the cancel. While tasks remain, the entry stays listed so the downloads screen
    // can still be opened from it.
    const qint64 left = co_await guarded(m_downloads.countDownloadTasks());
    if (left == 0)
        add(RemoveBackgroundTaskEvent{BackgroundTaskType::downloadAudio});
}

void openBackgroundTasks(const BackgroundTaskBloc& holder, const std::function<void()>& toggleTaskPanel)
{
    // With nothing listed, or just the host check, the tap has no effect.
    if (!taskListOpens(fieldsOf(holder.state()).tasks))
        return;
    toggleTaskPanel();
}

} // namespace vantelo
