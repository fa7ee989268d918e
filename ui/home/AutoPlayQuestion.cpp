/*
 * Asks the auto-play question by handing the dialog's QML address to askInPanel, whose answer it
 * passes on unchanged.
 */
#include "ui/home/AutoPlayQuestion.h"

#include "ui/widgets/panel/PanelQuestion.h"

namespace vantelo {

QCoro::Task<bool> askAutoPlayInPanel(QPointer<PanelController> panels, QPointer<QQmlEngine> engine)
{
    return askInPanel(std::move(panels), std::move(engine), QUrl(QStringLiteral("qrc:/Vantelo/ui/home/AutoPlayDialog.qml")));
}

} // namespace vantelo
