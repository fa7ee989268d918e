#include "ui/widgets/panel/PanelQuestion.h"

#include "ui/widgets/panel/PanelController.h"

#include <QCoroSignal>
#include <QQmlComponent>
#include <QQmlEngine>

namespace vantelo {

QCoro::Task<bool> askInPanel(QPointer<PanelController> panels, QPointer<QQmlEngine> engine, QUrl dialogFile)
{
    if (!panels || !engine)
        co_return false;
    // Made for this question and gone with it (or with the shell).
    auto* dialog = new QQmlComponent(engine, dialogFile, panels);
    QPointer<PanelResult> result = panels->showAppDialog(dialog, true, true);
    // A result is always completed before the controller lets it go, except
    // when the controller itself goes (the window closing): that answers no.
    QObject::connect(panels, &QObject::destroyed, result, [result] {
        if (result)
            result->complete({});
    });
    QObject::connect(result, &PanelResult::finished, dialog, &QObject::deleteLater);
    QVariant value = result->value();
    if (!result->done())
        value = co_await qCoro(result.data(), &PanelResult::finished);
    co_return value.typeId() == QMetaType::Bool && value.toBool();
}

} // namespace vantelo
