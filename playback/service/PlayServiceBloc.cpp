/*
 * Turns a request to play a list into a queue in the player, and keeps a small state telling which
 * play mode the current queue has. A play passes the mobile-network check, has its queue built,
 * then hands it to the controller; it emits no state itself. The state comes from the controller's
 * queue events, which re-enter the bloc as PlayServiceQueueChangeEvent. A play ends silently when
 * the list is empty, streaming is refused or no queue results.
 */
#include "playback/service/PlayServiceBloc.h"

#include "core/bus/AppEventBus.h"
#include "core/platform/Connectivity.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/TransformSettings.h"
#include "model/outcome/Outcome.h"
#include "playback/player/PlayerController.h"
#include "playback/service/PlayQueueBuilder.h"

#include <QPointer>

namespace vantelo {

QString PlayServicePlayEvent::toString() const
{
    // Qualified because the member toString hides the free function for PlayMode; the bare name
    // would find only the member.
    return QStringLiteral("PlayServicePlayEvent { playMode: ") + vantelo::toString(playMode) + QStringLiteral(", index: ")
           + QString::number(index) + QStringLiteral(" }");
}

QString PlayServiceQueueChangeEvent::toString() const
{
    return QStringLiteral("PlayServiceQueueChangeEvent { playMode: ") + vantelo::toString(playMode) + QStringLiteral(" }");
}

namespace {
QString printedPlayService(const char* name, bool playing, PlayMode mode)
{
    return QLatin1String(name) + QStringLiteral(" { playing: ") + (playing ? QStringLiteral("true") : QStringLiteral("false"))
           + QStringLiteral(", playMode: ") + toString(mode) + QStringLiteral(" }");
}
} // namespace

QString PlayServiceInitial::toString() const { return printedPlayService("PlayServiceInitial", playing, playMode); }

QString PlayServiceQueueChanged::toString() const
{
    return printedPlayService("PlayServiceQueueChanged", playing, playMode);
}

QCoro::Task<bool> mobileStreamingAllowed(SectionHolder<TransformSettings>& transform, ConnectivityResult network,
                                         const std::function<QCoro::Task<bool>()>& confirm)
{
    if (transform.get().allowMobileStream || network != ConnectivityResult::mobile)
        co_return true;
    // An empty `confirm` counts as a refusal: the left operand is false and nothing is called.
    co_return confirm && co_await confirm();
}

PlayServiceBloc::PlayServiceBloc(PlayerController& controller, LibraryDatabase& database,
                                 MobileNetworkPrompt confirmMobileNetwork, BusyScope busy, QObject* parent)
    : Bloc(QStringLiteral("PlayServiceBloc: "), PlayServiceInitial{}, parent, LogLevel::Debug), m_controller(controller),
      m_database(database), m_confirmMobileNetwork(std::move(confirmMobileNetwork)), m_busy(std::move(busy))
{
    on<PlayServiceQueueChangeEvent>([this](const PlayServiceQueueChangeEvent& event) {
        emitState(PlayServiceQueueChanged{false, event.playMode});
    });
    on<PlayServicePlayEvent>([this](const PlayServicePlayEvent& event) { return onPlay(event); });
    queueEventsOf(controller.events()).listen(this, [this](const QList<QueueSong>&) {
        const PlayQueue* queue = m_controller.queue();
        // The event's song list is ignored. The mode is read from the controller's queue, with
        // PlayMode::all when there is none.
        add(PlayServiceQueueChangeEvent{queue ? queue->playMode : PlayMode::all});
    });
}

// The event is taken by value so that its songs live in the coroutine's own frame across the waits
// and can be moved into the builder.
QCoro::Task<> PlayServiceBloc::onPlay(PlayServicePlayEvent event)
{
    if (event.songs.isEmpty())
        co_return;
    // The bloc may be destroyed while the prompt is open. `self` is null from then on, and no
    // member may be touched.
    QPointer<PlayServiceBloc> self(this);
    if (!co_await mobileStreamingAllowed(m_controller.settings().transform, m_controller.connectivity().current(),
                                             m_confirmMobileNetwork) || !self)
        co_return;
    std::optional<PlayQueue> queue;
    {
        // The one overlay of a play: open while the queue is built.
        const std::shared_ptr<void> loading = busyWhile(m_busy);
        queue = co_await buildPlayQueue(m_database, m_controller.settings().player, std::move(event.songs),
                                        event.pageInfo, event.playMode, event.index);
    }
    // Checked again because building the queue also suspends, and m_controller below is read
    // through the bloc.
    if (!self || !queue || queue->songs().isEmpty())
        co_return;
    Outcome outcome = co_await m_controller.playQueue(std::move(*queue));
    if (!outcome.isNone())
        m_controller.bus().publishEvent(OutcomeEvent{std::move(outcome)});
}

} // namespace vantelo
