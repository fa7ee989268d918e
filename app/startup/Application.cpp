#include "app/startup/Application.h"

#include "app/context/AppContext.h"

#include "app/startup/AppStartup.h"
#include "app/startup/DefaultStartupSteps.h"
#include "app/startup/RegisterServices.h"
#include "app/startup/StateHolderRegistry.h"
#include "core/logging/Log.h"
#include "core/native/NativeChannelProtocol.h"
#include "core/platform/NetworkInformation.h"
#include "core/platform/PlatformServices.h"
#include "core/platform/QuickWindowManager.h"
#include "core/settings/SettingsSections.h"
#include "core/shell/StartupSettings.h"
#include "core/shell/WindowModeBloc.h"
#include "core/time/Timer.h"
#include "core/async/StartLogged.h"
#include "core/shell/HotkeyBloc.h"
#include "library/desktop/StatusBarService.h"

#include <QCoroSignal>
#include <QQuickWindow>

namespace vantelo {

namespace {

// Everything the toolkit reports as a warning or worse (QML, layout, paint,
// input) goes to the application log at error level.
void routeToolkitMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        logError(message);
}

} // namespace

Application::Application(AppContext& context, RootViewFactory rootView)
    : m_context(context), m_rootViewFactory(std::move(rootView))
{
}

QQuickWindow* Application::rootWindow() const { return m_window; }

Application::~Application()
{
    if (m_errorHookInstalled)
        qInstallMessageHandler(m_previousHandler);
    // The window goes before the holders its QML may still reference.
    m_rootView.reset();
}

QCoro::Task<> Application::start()
{
    DefaultStartupSteps steps(*this);
    co_await start(steps);
}

QCoro::Task<> Application::start(StartupSteps& steps)
{
    AppStartup startup(steps, m_context.tvMode(), m_lifetime.guard());
    co_await startup.run();
}

void Application::createNativeChannel() { m_nativeChannel = std::make_unique<NativeChannelProtocol>(); }

void Application::createStatusBarChannel()
{
    StatusBarService& statusBar = m_context.createStatusBar();
    // A strip button is a press of the matching hot-key action; the shell
    // carries it out like a menu item's.
    StateHolderRegistry& holders = m_context.stateHolders();
    registerStatusBarHandler(statusBar, [&holders](HotKeyAction action) {
        holders.get<HotkeyBloc>().add(PressHotkeyEvent{action, true});
        return []() -> QCoro::Task<> { co_return; }();
    });
    startLogged(showStatusBarAtStartup(&statusBar, m_context.settings().player), "showStatusBarAtStartup");
}

void Application::installToolkitErrorHook()
{
    if (m_errorHookInstalled)
        return;
    m_previousHandler = qInstallMessageHandler(routeToolkitMessage);
    m_errorHookInstalled = true;
}

void Application::showRootWindow()
{
    registerServices(m_context);
    // The window's close requests and size changes go to the window-mode
    // holder: it listens from the start, not from its first use.
    m_context.stateHolders().get<WindowModeBloc>();
    m_rootView = m_rootViewFactory();
    m_window = m_rootView->load(m_context);
    if (!m_window) {
        logError(QStringLiteral("加载主窗口失败"));
        onFirstFrame();
        return;
    }
    // Nothing the first frame shows needs the media engine, the servers'
    // secrets or the network's change notices: they load once that frame is
    // on screen, and player commands wait for the engine meanwhile.
    connect(
        m_window, &QQuickWindow::frameSwapped, this, [this] { onFirstFrame(); },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    // A window that stays hidden draws no frame; the rest still starts.
    Timer::singleShot(std::chrono::seconds(3), this, [this] { onFirstFrame(); });
    QuickWindowManager* manager = m_context.platform().quickWindowManager();
    const bool restored = manager && manager->hasPendingReady();
    if (manager)
        manager->attach(m_window);
    if (!restored) {
        // The window was not restored (start-up stopped early): open it at
        // its default size, centred.
        m_window->resize(kNormalWindowMinimumSize.toSize());
        if (manager)
            manager->center();
        m_window->show();
    }
}

void Application::onFirstFrame()
{
    if (m_firstFrameShown)
        return;
    m_firstFrameShown = true;
    // The secrets are asked for first: the engine loads while the secret service answers.
    emit firstFrameShown();
    m_context.startMediaEngine();
    m_context.platform().networkInformation().watchChanges();
}

QCoro::Task<> Application::waitForFirstFrame()
{
    if (!m_firstFrameShown)
        co_await qCoro(this, &Application::firstFrameShown);
}

void Application::serverClientsReady()
{
    if (m_rootView)
        m_rootView->serverClientsReady();
}

} // namespace vantelo
