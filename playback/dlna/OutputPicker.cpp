/*
 * Gathers the sound outputs of the local and DLNA back ends and runs the picker's searches and
 * switches. The list comes from what the back ends already hold. A search goes through the player
 * controller and its result is dropped here, so changed() is the cue to read the list again.
 * Exceptions from a search or a switch end in the log and do not reach the caller.
 */
#include "playback/dlna/OutputPicker.h"

#include "core/logging/Log.h"
#include "playback/player/PlayerController.h"

#include <QPointer>

namespace vantelo {

OutputChoice currentDeviceSourceName()
{
    return localOutputDevices().first();
}

QList<OutputChoice> allOutputChoices(const PlayerController& controller)
{
    QList<OutputChoice> choices;
    // A back end is listed only under its own type, so one that answers for both types does not
    // appear twice.
    for (const PlayerType type : {PlayerType::local, PlayerType::dlna}) {
        if (const PlayerBackend* backend = controller.playerForType(type); backend && backend->type() == type)
            choices.append(backend->outputChoices());
    }
    return choices;
}

OutputPickerController::OutputPickerController(PlayerController& controller, QObject* parent)
    : QObject(parent), m_controller(controller)
{
}

QCoro::Task<> OutputPickerController::searchOutputChoices()
{
    if (m_searching)
        co_return;
    // This object may be destroyed while the search is suspended, so members are touched
    // afterwards only if the guard still holds.
    QPointer<OutputPickerController> self(this);
    m_searching = true;
    emit changed();
    try {
        const QList<OutputChoice> found = co_await discoverOutputDevices(m_controller);
        (void)found;
    } catch (const std::exception& error) {
        logError(QStringLiteral("[dlna] output search failed: ") + QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    m_searching = false;
    emit changed();
}

QCoro::Task<> OutputPickerController::chooseOutput(OutputChoice choice)
{
    QPointer<OutputPickerController> self(this);
    try {
        co_await m_controller.switchPlayerBackend(choice);
    } catch (const std::exception& error) {
        logError(QStringLiteral("[dlna] output switch failed: ") + QString::fromUtf8(error.what()));
    }
    if (self)
        emit changed();
}

void OutputPickerController::openOutputPicker(const std::function<void()>& show)
{
    // The guard is a parameter, not a capture: the coroutine frame keeps parameters, while the
    // temporary lambda is gone after this statement.
    [](QPointer<OutputPickerController> self) -> QCoro::Task<> {
        if (self)
            co_await self->searchOutputChoices();
    }(QPointer<OutputPickerController>(this));
    if (show)
        show();
}

QCoro::Task<> searchOutputDevices(DeviceSearchNotifier& notifier)
{
    return notifier.searchOutputChoices();
}

QCoro::Task<QList<OutputChoice>> discoverOutputDevices(PlayerController& controller)
{
    return controller.listPlayerBackends();
}

} // namespace vantelo
