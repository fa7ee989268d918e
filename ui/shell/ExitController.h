#pragma once

#include "ui/shell/ExitSequence.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantelo {

class PanelController;

// The back/exit request of the television frame: an open panel is closed
// first; otherwise the exit confirmation is asked for (`confirmationWanted`),
// and its "Exit" runs exitApp with the steps the composition root gave.
// QML: `pageShell.exit.requestExit()`, `pageShell.exit.exitApp()`.
class ExitController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the page shell")
public:
    explicit ExitController(PanelController& panels, QObject* parent = nullptr);

    void setSteps(ExitSteps steps) { m_steps = std::move(steps); }
    Q_INVOKABLE void requestExit();
    Q_INVOKABLE void exitApp();

signals:
    void confirmationWanted();

private:
    PanelController& m_panels;
    ExitSteps m_steps;
    std::optional<QCoro::Task<>> m_running;
};

} // namespace vantelo
