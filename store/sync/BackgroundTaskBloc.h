#pragma once

#include "core/bloc/Bloc.h"
#include "core/bus/AppEventBus.h"
#include "core/platform/Connectivity.h"
#include "store/sync/BackgroundTaskEvents.h"

#include <QDateTime>
#include <functional>
#include <optional>

namespace vantelo {

class AudioDownloadRunner;
class ServerRegistry;
class ServerSyncRunner;

// The host check's own state: whether a check runs, when the last one
// started (unforced checks run at most once per 720 seconds) and whether the
// current server is on a backup line.
struct HostCheckState {
    bool connecting = false;
    std::optional<QDateTime> lastCheckTime;
    bool useBakHost = false;
};

// The state holder of the work done behind the screens: checking that the
// current server answers and choosing its line, synchronising its library,
// and the download entry. Publishes the running tasks (newest first), the
// download count and whether a backup line is in use. Every event is logged
// at trace level as "BackgroundTaskBloc：" and its printed form.
//
// Reacts on its own to the application event bus: a return to the
// foreground starts an unforced host check; a change to mobile or Wi-Fi a
// forced one with automatic line choice (Wi-Fi first moves the client back to
// its main line); a line change updates `useBakHost`. The end of a library
// synchronisation is published on the bus (LibrarySyncEndedEvent).
class BackgroundTaskBloc : public Bloc<BackgroundTaskEvent, BackgroundTaskState> {
    Q_OBJECT
public:
    // `connectivity` gives the network kind at the moment a check starts.
    BackgroundTaskBloc(AudioDownloadRunner& downloads, ServerSyncRunner& sync, ServerRegistry& registry,
                       AppEventBus& bus, const ConnectivityState& connectivity, QObject* parent = nullptr);
    ~BackgroundTaskBloc() override;

    const HostCheckState& hostCheckState() const { return m_hostCheck; }
    ConnectivityResult lastConnectivity() const { return m_lastConnectivity; }
    // The holder's `add` as a sink for the work it starts.
    BackgroundTaskSink sink();
    // Ends the bus subscriptions, then stops handling events.
    void closeHolder();

private:
    QCoro::Task<> checkServerHosts(bool autoSwitch, bool force);
    QCoro::Task<> startDownloads(bool checkDownloadPlaylist);
    QCoro::Task<> cancelDownloads();
    void onNetworkType(ConnectivityResult type);

    // A state of class S from the current fields, changed by `change`.
    template<typename S, typename Change>
    void emitWith(Change change)
    {
        S next;
        static_cast<BackgroundTaskFields&>(next) = fieldsOf(state());
        next.downloadProgress = 0;
        change(static_cast<BackgroundTaskFields&>(next));
        emitState(std::move(next));
    }

    AudioDownloadRunner& m_downloads;
    ServerSyncRunner& m_sync;
    ServerRegistry& m_registry;
    AppEventBus& m_bus;
    const ConnectivityState& m_connectivity;
    HostCheckState m_hostCheck;
    ConnectivityResult m_lastConnectivity = ConnectivityResult::none;
    QList<BusSubscription> m_subscriptions;
};

// The tap on the shell's background-task indicator: shows (or hides again)
// the task panel through `toggleTaskPanel`, unless no listed task carries its
// own progress.
void openBackgroundTasks(const BackgroundTaskBloc& holder, const std::function<void()>& toggleTaskPanel);

} // namespace vantelo
