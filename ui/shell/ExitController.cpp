/*
 * Turns exit requests into closing a panel, asking for confirmation or running the exit sequence.
 */
#include "ui/shell/ExitController.h"

#include "ui/widgets/panel/PanelController.h"

namespace vantelo {

ExitController::ExitController(PanelController& panels, QObject* parent) : QObject(parent), m_panels(panels) {}

void ExitController::requestExit()
{
    if (m_panels.visible()) {
        m_panels.closeTopRoute();
        return;
    }
    emit confirmationWanted();
}

void ExitController::exitApp()
{
    // The task is kept and not cleared here, so a second call does nothing.
    if (m_running)
        return;
    m_running.emplace(vantelo::exitApp(m_panels, m_steps));
}

} // namespace vantelo
