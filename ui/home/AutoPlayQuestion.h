#pragma once

#include <QCoroTask>
#include <QPointer>

class QQmlEngine;

namespace vantelo {

class PanelController;

// Asks whether playback resumes by itself: shows the auto-play dialog of
// `engine` centred in the shell's panel and answers true only when its count
// ran out. Cancel, a dismissed or replaced panel, and a shell gone meanwhile
// answer false.
QCoro::Task<bool> askAutoPlayInPanel(QPointer<PanelController> panels, QPointer<QQmlEngine> engine);

} // namespace vantelo
