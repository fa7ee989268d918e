/*
 * Turns the state holders that exist into actions for AppStartupShell, then connects holder states
 * and the window's first frame to it. A missing holder is logged and its action stays unset, so
 * the shell can start with a partial context. The actions capture raw holder pointers, so the
 * holders must outlive the shell. Connections name their receiver as context object and therefore
 * end when that receiver is destroyed.
 */
#include "ui/root/StartupShellWiring.h"

#include "app/startup/StateHolderRegistry.h"
#include "core/logging/Log.h"
#include "core/shell/HotkeyBloc.h"
#include "core/async/StartLogged.h"
#include "core/shell/SharedUiState.h"
#include "library/connect/ServerConnected.h"
#include "library/home/HomeDataBloc.h"
#include "library/status/LibraryBloc.h"
#include "store/sync/BackgroundTaskBloc.h"
#include "ui/home/AutoPlayQuestion.h"
#include "ui/shell/AppStartupShell.h"
#include "ui/root/PageShell.h"

#include <QQmlEngine>
#include <QQuickWindow>

namespace vantelo {

namespace {

// The holder of type T, or null when this context does not provide it.
template<typename T>
T* optionalHolder(StateHolderRegistry& holders)
{
    // T has to be a QObject type with its own meta-object, since the warning takes the class name
    // from there.
    T* holder = holders.find<T>();
    if (!holder)
        logWarning(QStringLiteral("[startup] no ") + QLatin1String(T::staticMetaObject.className()));
    return holder;
}

} // namespace

std::unique_ptr<AppStartupShell> startStartupShell(StateHolderRegistry& holders, AppRouter& router, PageShell& shell,
                                                   QQuickWindow& window, PlaybackSystem* playback,
                                                   SharedUiState* uiState)
{
    // Looked up once up front because several steps below share these pointers, and a second
    // lookup would log a missing holder twice.
    BackgroundTaskBloc* tasks = optionalHolder<BackgroundTaskBloc>(holders);
    HotkeyBloc* hotkeys = optionalHolder<HotkeyBloc>(holders);
    HomeDataBloc* home = optionalHolder<HomeDataBloc>(holders);
    AppBloc* app = optionalHolder<AppBloc>(holders);

    StartupShellActions actions;
    if (tasks)
        actions.backgroundTask = [tasks](BackgroundTaskEvent event) { tasks->add(std::move(event)); };
    if (hotkeys)
        actions.registerSystemHotkeys = [hotkeys] { hotkeys->add(RegisterSystemHotkeyEvent{}); };
    if (home)
        actions.loadOrClearHomeData = [home](bool load) {
            if (load)
                home->add(kLoadPlaylistsAndRecommend);
            else
                home->add(ClearHomeDataEvent{});
        };
    if (LibraryBloc* library = optionalHolder<LibraryBloc>(holders))
        actions.scanLibraryStatus = [library] { library->add(ScanLibraryStatusEvent{}); };
    // All three are required. With `playback` null, for example, the other actions are still set
    // but afterFirstConnection is not.
    if (tasks && home && playback) {
        ServerConnectedServices connected;
        connected.homeData = [home](HomeDataEvent event) { home->add(std::move(event)); };
        connected.backgroundTasks = [tasks](BackgroundTaskEvent event) { tasks->add(std::move(event)); };
        useServerConnectedPlayer(connected, *playback);
        // The question can come up long after this function has returned. QPointer becomes null if
        // the panels or the engine are deleted meanwhile, where a raw pointer would dangle.
        connected.askAutoPlay = [panels = QPointer<PanelController>(shell.panels()),
                                 engine = QPointer<QQmlEngine>(qmlEngine(&window))] {
            return askAutoPlayInPanel(panels, engine);
        };
        connected.raiseNowPlayingFlag = [uiState] {
            if (uiState)
                uiState->setNowPlayingPanelShown(true);
        };
        // `connected` is copied into the closure because the local one ends with this block,
        // before the action runs.
        actions.afterFirstConnection = [connected] { startLogged(onServerConnected(connected), "afterFirstConnection"); };
    }
    UpdateInfoNotifier* updateInfo = shell.updateInfo();
    actions.checkLatestVersion = [updateInfo] { startUpdateCheck(*updateInfo); };
    auto startup = std::make_unique<AppStartupShell>(std::move(actions), router, *shell.library());
    // Stays valid after `startup` is returned: moving the unique_ptr hands over ownership but
    // leaves the object where it is.
    AppStartupShell* raw = startup.get();
    if (tasks) {
        QObject::connect(tasks, &BlocBase::stateChanged, raw, [raw, tasks] { raw->onBackgroundTaskState(tasks->state()); });
        BackgroundTaskListModel* list = shell.backgroundTasks();
        // The signal reports only later changes, so the list is filled once by hand with the tasks
        // already there.
        list->setTasks(fieldsOf(tasks->state()).tasks);
        QObject::connect(tasks, &BlocBase::stateChanged, list, [list, tasks] { list->setTasks(fieldsOf(tasks->state()).tasks); });
    }
    if (app)
        QObject::connect(app, &BlocBase::stateChanged, raw, [raw, app] { raw->onAppState(app->state()); });
    // frameSwapped can be emitted on the render thread. With `raw` as context the call is queued
    // to the shell's own thread, and the single-shot flag drops the connection after the first
    // frame.
    QObject::connect(&window, &QQuickWindow::frameSwapped, raw, [raw] { raw->onFirstFrame(); },
                     Qt::SingleShotConnection);
    return startup;
}

} // namespace vantelo
