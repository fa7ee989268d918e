#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QUrl>

class QQmlEngine;

namespace vantelo {

class PanelController;

// Shows the dialog of `dialogFile` (a QML file of `engine`) centred in the
// shell's panel and answers true only when it closes with true. Any other
// close, a dismissed or replaced panel, and a shell gone meanwhile answer
// false.
QCoro::Task<bool> askInPanel(QPointer<PanelController> panels, QPointer<QQmlEngine> engine, QUrl dialogFile);

} // namespace vantelo
