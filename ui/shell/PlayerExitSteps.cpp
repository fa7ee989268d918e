/*
 * Packs the work of leaving the application into closures over the player and the media session.
 * They hold guarded pointers, so a step that runs after its object is gone finds null.
 */
#include "ui/shell/PlayerExitSteps.h"

#include "playback/player/PlayerController.h"
#include "playback/session/MediaSessionHandler.h"

#include <QPointer>

namespace vantelo {

namespace {

// Taken by value so that the coroutine frame keeps its own guarded copy. A missing controller and
// a missing back end both end in NoPlayerBackendError.
QCoro::Task<> stopCurrentBackend(QPointer<PlayerController> controller)
{
    PlayerBackend* backend = controller ? controller->playerForType() : nullptr;
    if (!backend)
        throw NoPlayerBackendError();
    co_await haltPlayerBackend(*backend);
}

// A session that is already gone counts as stopped.
QCoro::Task<> stopMediaSession(QPointer<MediaSessionHandler> session)
{
    if (session)
        co_await session->stop();
}

} // namespace

ExitSteps playerExitSteps(PlayerController& controller, MediaSessionHandler& session, std::function<void()> quit)
{
    QPointer<PlayerController> player(&controller);
    QPointer<MediaSessionHandler> mediaSession(&session);
    return ExitSteps{
        [player] { return stopCurrentBackend(player); },
        [mediaSession] { return stopMediaSession(mediaSession); },
        [player] {
            // Started, not awaited: the application ends 1,300 ms later, past the save.
            if (player)
                player->saveOnExit();
        },
        std::move(quit),
    };
}

} // namespace vantelo
