#pragma once

#include "app/startup/RootView.h"
#include "core/async/Lifetime.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtMessageHandler>
#include <memory>

class QQuickWindow;

namespace vantelo {

class NativeChannelProtocol;
class StartupSteps;
class AppContext;
class StateHolderRegistry;

// The running application library over its context: what start-up creates
// and keeps for the whole run (the native utilities channel and the root view
// with its window). The context outlives it.
class Application : public QObject {
    Q_OBJECT
public:
    Application(AppContext& context, RootViewFactory rootView);
    ~Application() override;

    // Runs start-up with the real steps (or `steps`); completes once the root
    // window is up, whatever failed on the way.
    QCoro::Task<> start();
    QCoro::Task<> start(StartupSteps& steps);

    QQuickWindow* rootWindow() const;
    RootView* rootView() const { return m_rootView.get(); }
    AppContext& context() const { return m_context; }
    // Start-up waits through this: none resumes after the application ended.
    LifeGuard lifeGuard() const { return m_lifetime.guard(); }

    // The work of some start-up steps.
    void createNativeChannel();
    void createStatusBarChannel();
    void installToolkitErrorHook();
    void showRootWindow();
    // Completes once the root window has drawn its first frame (or could not:
    // none loaded, or it stayed hidden for three seconds).
    QCoro::Task<> waitForFirstFrame();
    void serverClientsReady();

signals:
    void firstFrameShown();

private:
    void onFirstFrame();

    AppContext& m_context;
    std::unique_ptr<NativeChannelProtocol> m_nativeChannel;
    RootViewFactory m_rootViewFactory;
    std::unique_ptr<RootView> m_rootView;
    QPointer<QQuickWindow> m_window;
    bool m_errorHookInstalled = false;
    bool m_firstFrameShown = false;
    QtMessageHandler m_previousHandler = nullptr;
    Lifetime m_lifetime;
};

} // namespace vantelo
