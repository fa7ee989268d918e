/*
 * Asks the mobile-data question by passing panel, engine and the dialog's address to askInPanel,
 * whose task is returned unchanged.
 */
#include "ui/songs/CellularPromptQuestion.h"

#include "ui/widgets/panel/PanelQuestion.h"

namespace vantelo {

QCoro::Task<bool> askCellularPromptInPanel(QPointer<PanelController> panels, QPointer<QQmlEngine> engine)
{
    return askInPanel(std::move(panels), std::move(engine),
                      QUrl(QStringLiteral("qrc:/Vantelo/ui/songs/CellularPromptDialog.qml")));
}

} // namespace vantelo
