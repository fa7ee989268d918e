#pragma once

#include "app/startup/RootView.h"

#include <memory>

class QQmlApplicationEngine;

namespace vantelo {

// The root window as the QML module "Vantelo" describes it (ui/shell/Main.qml),
// with the state holders reachable from QML as `stateHolders`.
class QmlRootView : public RootView {
public:
    QmlRootView();
    ~QmlRootView() override;

    QQuickWindow* load(StateHolderRegistry& holders) override;
    QQmlApplicationEngine* engine() const { return m_engine.get(); }

private:
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

// The factory the application entry point and the start-up tests hand to Application.
RootViewFactory qmlRootViewFactory();

} // namespace vantelo
