#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtMessageHandler>
#include <memory>

class QQmlApplicationEngine;
class QQuickWindow;

namespace vantelo {

class NativeChannelProtocol;
class StartupSteps;
class StateHolderRegistry;

// The running application library: what start-up creates and keeps for the
// whole run (the native utilities channel, the state-holder registry, the QML
// engine and its root window).
class Application : public QObject {
    Q_OBJECT
public:
    Application();
    ~Application() override;

    // Runs start-up with the real steps (or `steps`); completes once the root
    // window is up, whatever failed on the way.
    QCoro::Task<> start();
    QCoro::Task<> start(StartupSteps& steps);

    QQuickWindow* rootWindow() const;
    QQmlApplicationEngine* engine() const { return m_engine.get(); }
    StateHolderRegistry* stateHolders() const { return m_registry.get(); }

    // The work of some start-up steps.
    void createNativeChannel();
    void installToolkitErrorHook();
    void showRootWindow();

private:
    std::unique_ptr<NativeChannelProtocol> m_nativeChannel;
    std::unique_ptr<StateHolderRegistry> m_registry;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    bool m_errorHookInstalled = false;
    QtMessageHandler m_previousHandler = nullptr;
};

} // namespace vantelo
