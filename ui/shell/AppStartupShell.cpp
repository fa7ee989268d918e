/*
 * Holds back the first work until both the window and the server clients are ready, then steers
 * each restart through cancel, reconnect and return home. Both inputs arrive as state reports: an
 * AppRestarted sets the flags and sends the cancellations, and the background task states that
 * follow consume those flags. The overlay guard is shared by the two halves, put up on restart and
 * dropped on the first connection after it.
 */
#include "ui/shell/AppStartupShell.h"

#include "core/text/Message.h"
#include "playback/player/PlaybackMessages.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/LibraryNotifier.h"

#include <utility>

namespace vantelo {

namespace {
const Message kCancelTasks{"cancelCurrentTasks", "取消当前任务", "取消當前任務", "Cancelar tareas actuales",
                           "Cancel Current Tasks"};

// Calling an empty std::function throws, so an action that was not supplied is skipped here.
template<typename F, typename... Args>
void run(const F& action, Args&&... args)
{
    if (action)
        action(std::forward<Args>(args)...);
}
} // namespace

AppStartupShell::AppStartupShell(StartupShellActions actions, AppRouter& router, LibraryNotifier& library,
                                 QObject* parent)
    : QObject(parent), m_actions(std::move(actions)), m_router(router), m_library(library)
{
}

void AppStartupShell::afterFirstFrame()
{
    run(m_actions.backgroundTask, StartOfflineModeCheckEvent{false, false});
    run(m_actions.registerSystemHotkeys);
    run(m_actions.checkLatestVersion);
}

void AppStartupShell::onFirstFrame()
{
    m_firstFrameShown = true;
    // The two signals may come in either order, and the later one starts the work. The exchange
    // must stay behind the && so that the done flag is not set while the other signal is still
    // missing; once set, repeats do nothing.
    if (m_serverClientsReady && !std::exchange(m_firstFrameWorkDone, true))
        afterFirstFrame();
}

void AppStartupShell::onServerClientsReady()
{
    m_serverClientsReady = true;
    if (m_firstFrameShown && !std::exchange(m_firstFrameWorkDone, true))
        afterFirstFrame();
}

void AppStartupShell::showOverlay(const QString& text)
{
    // The old guard goes first: dropping it after showLoading would close the
    // overlay that now shows the new text.
    m_overlay.reset();
    m_overlay.emplace(showLoading(text));
}

void AppStartupShell::onBackgroundTaskState(const BackgroundTaskState& state)
{
    if (std::holds_alternative<ConnectServerTaskFinished>(state)) {
        // Runs on the first connection after start-up or a restart; later connections only rescan
        // the library status.
        if (!m_connectedOnce) {
            m_connectedOnce = true;
            run(m_actions.afterFirstConnection);
            if (m_showConnectingOverlay)
                m_overlay.reset();
            // False at start-up, so the first connection of a run leaves the route alone; a
            // restart sets it.
            if (m_goHomeOnConnect) {
                m_router.go(QStringLiteral("/"));
                m_library.setNoLibrary(false);
            }
        }
        run(m_actions.scanLibraryStatus);
    } else if (std::holds_alternative<SyncServerDataTaskFinished>(state)) {
        run(m_actions.loadOrClearHomeData, true);
    } else if (std::holds_alternative<SyncServerDataTaskCanceled>(state)) {
        // Cancellations that no restart asked for end here; clearing the flag makes one restart
        // start one new check.
        if (!m_restartPending)
            return;
        m_restartPending = false;
        if (m_showConnectingOverlay)
            showOverlay(msg::connectingToServer.text());
        run(m_actions.resetServerCounter);
        run(m_actions.backgroundTask, StartOfflineModeCheckEvent{true, true});
    }
}

void AppStartupShell::onAppState(const AppState& state)
{
    const auto* restarted = std::get_if<AppRestarted>(&state);
    if (!restarted)
        return;
    // The flags are set before any event is sent, because the answer to the cancellation may
    // arrive at once and reads them.
    m_connectedOnce = false;
    m_restartPending = true;
    m_goHomeOnConnect = true;
    m_showConnectingOverlay = true;
    showOverlay(kCancelTasks.text() + QStringLiteral("..."));
    run(m_actions.loadOrClearHomeData, false);
    // The sync's cancellation last: its answer starts the new connection
    // check, which may come at once and must not meet the old check's
    // cancellation after it.
    run(m_actions.backgroundTask, CancelOfflineModeCheckEvent{});
    run(m_actions.backgroundTask, CancelDownloadAudioEvent{});
    run(m_actions.backgroundTask, CancelServerDataSyncEvent{restarted->oldServerId});
}

} // namespace vantelo
