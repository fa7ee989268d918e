#pragma once

#include "core/shell/AppBloc.h"
#include "store/sync/BackgroundTaskEvents.h"

#include "core/text/Toasts.h"

#include <QObject>
#include <functional>
#include <optional>

namespace vantelo {

class AppRouter;
class LibraryNotifier;

// What the start-up shell sets going; each is a send to a state holder or a
// call started without waiting.
struct StartupShellActions {
    std::function<void(BackgroundTaskEvent)> backgroundTask;
    std::function<void()> registerSystemHotkeys;
    std::function<void()> checkLatestVersion;
    std::function<void()> afterFirstConnection;
    std::function<void()> scanLibraryStatus;
    std::function<void(bool loadPlaylistAndRecommend)> loadOrClearHomeData;  // false clears
    std::function<void()> resetServerCounter;  // the current server's reconnection counter
};

// Starts the work that needs the window on screen, and steers the
// connection at start-up and after each restart for another server: cancel
// the running work under "Cancel Current Tasks...", reconnect under
// "Connecting to the server", then back to "/" once connected.
class AppStartupShell : public QObject {
    Q_OBJECT
public:
    AppStartupShell(StartupShellActions actions, AppRouter& router, LibraryNotifier& library,
                    QObject* parent = nullptr);

    // After the first frame: connection check, system hot keys, update check.
    void afterFirstFrame();
    // The first-frame work waits for both: the window's first frame and the
    // server clients, which start-up makes only after that frame (once the
    // secrets are read); the connection check needs them.
    void onFirstFrame();
    void onServerClientsReady();
    void onBackgroundTaskState(const BackgroundTaskState& state);
    void onAppState(const AppState& state);

    bool connectedOnce() const { return m_connectedOnce; }

private:
    void showOverlay(const QString& text);

    StartupShellActions m_actions;
    AppRouter& m_router;
    LibraryNotifier& m_library;
    bool m_connectedOnce = false;
    bool m_firstFrameShown = false;
    bool m_serverClientsReady = false;
    bool m_firstFrameWorkDone = false;
    bool m_restartPending = false;
    bool m_goHomeOnConnect = false;
    bool m_showConnectingOverlay = false;
    std::optional<LoadingGuard> m_overlay;
};

} // namespace vantelo
