#pragma once

#include <QCoroTask>
#include <QPointer>

class QQmlEngine;

namespace vantelo {

class PanelController;

// The mobile-data prompt in the shell's panel: true when the user lifted the
// restriction (for good or this time only), false on Cancel or when the
// panel went away.
QCoro::Task<bool> askCellularPromptInPanel(QPointer<PanelController> panels, QPointer<QQmlEngine> engine);

} // namespace vantelo
