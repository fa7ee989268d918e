/*
 * Keeps a separate volume for the local and the DLNA output with one mute flag for both, and turns
 * volume events into back-end calls and new states. A handler copies the current fields, changes
 * the copy and emits it as VolumeUpdated. The player settings supply the starting volumes and are
 * saved on each accepted change. onSwitch and onMute suspend while a back end works, so they check
 * through a QPointer that the bloc still exists before using it again.
 */
#include "playback/volume/VolumeBloc.h"

#include "core/settings/SettingsSections.h"
#include "playback/player/PlayerController.h"

#include <QPointer>
#include <algorithm>

namespace vantelo {

namespace {
constexpr double kEpsilon = 0.000001;
} // namespace

QString SwitchPlayerVolumeEvent::toString() const
{
    return QStringLiteral("SwitchPlayerVolumeEvent {playerType: ") + vantelo::toString(playerType) + QStringLiteral("}");
}

QString ChangePlayerVolumeEvent::toString() const
{
    return QStringLiteral("ChangePlayerVolumeEvent {volume: ") + printed(volume) + QStringLiteral(", increase: ")
           + printed(increase) + QStringLiteral("}");
}

QString MutePlayerVolumeEvent::toString() const
{
    return QStringLiteral("MutePlayerVolumeEvent {muted: ") + printed(muted) + QStringLiteral("}");
}

QString VolumeUpdated::toString() const
{
    return QStringLiteral("VolumeUpdated {isLocalPlayer: ") + printed(isLocalPlayer) + QStringLiteral(", muted: ")
           + printed(muted) + QStringLiteral(", localVolume: ") + printedDouble(localVolume)
           + QStringLiteral(", dlnaVolume: ") + printedDouble(dlnaVolume) + QStringLiteral("}");
}

double volumeStep(double volume, bool increase)
{
    const double next = std::clamp(volume + (increase ? 0.1 : -0.1), 0.0, 1.0);
    // Repeated steps of 0.1 miss the ends by a rounding error: ten steps up from 0.0 give
    // 0.9999999999999999, which is snapped to 1.0, and ten down from 1.0 leave a tiny rest that
    // becomes 0.0.
    if (next < kEpsilon)
        return 0.0;
    if (1.0 - next < kEpsilon)
        return 1.0;
    return next;
}

VolumeBloc::VolumeBloc(PlayerController& controller, const PlayerEventStream& playerEvents, SettingsSections& settings,
                       QObject* parent)
    : Bloc(QStringLiteral("VolumeBloc: "),
           VolumeInitial{{true, false, settings.player.read().localVolume, settings.player.read().dlnaVolume}}, parent,
           LogLevel::Debug),
      m_controller(controller),
      m_settings(settings)
{
    // One at a time, in order: a mute must not overtake the step before it.
    on<SwitchPlayerVolumeEvent>([this](const SwitchPlayerVolumeEvent& e) { return onSwitch(e); }, sequentialEvents());
    on<ChangePlayerVolumeEvent>([this](const ChangePlayerVolumeEvent& e) { return onChange(e); }, sequentialEvents());
    on<MutePlayerVolumeEvent>([this](const MutePlayerVolumeEvent& e) { return onMute(e); }, sequentialEvents());
    // A switch is added as an event rather than handled here, so it takes the same path as the
    // other volume events.
    switchPlayerEvents(playerEvents).listen(this, [this](PlayerType type) { add(SwitchPlayerVolumeEvent{type}); });
}

const VolumeFields& VolumeBloc::fields() const
{
    // Both state types derive from VolumeFields, so one visitor serves either.
    return std::visit([](const auto& s) -> const VolumeFields& { return s; }, state());
}

QCoro::Task<> VolumeBloc::onSwitch(SwitchPlayerVolumeEvent event)
{
    VolumeUpdated next{fields()};
    next.isLocalPlayer = event.playerType == PlayerType::local;
    // Remembered before the flag is cleared, since the emitted state no longer tells whether the
    // outputs need unmuting.
    const bool wasMuted = next.muted;
    next.muted = false;
    emitState(next);
    if (!wasMuted)
        co_return;
    // The mute ends with the switch on both back ends, each at its own volume.
    QPointer<VolumeBloc> self(this);
    for (const auto& [type, volume] : {std::pair{PlayerType::local, next.localVolume},
                                       std::pair{PlayerType::dlna, next.dlnaVolume}}) {
        if (!self)
            co_return;
        // A player type without a back end is skipped, and the other one is still unmuted.
        if (PlayerBackend* backend = m_controller.playerForType(type)) {
            co_await backend->setMuted(false);
            if (self)
                co_await backend->setVolume(volume);
        }
    }
}

QCoro::Task<> VolumeBloc::onChange(ChangePlayerVolumeEvent event)
{
    std::optional<double> volume = event.volume;
    // A step wins over an absolute volume when an event carries both.
    if (event.increase)
        volume = volumeStep(fields().activeVolume(), *event.increase);
    PlayerBackend* backend = m_controller.playerForType();
    // A refused change leaves settings, state and output untouched. The limits 0.0 and 1.0
    // themselves are accepted.
    if (!volume || !backend || *volume < 0.0 || *volume > 1.0)
        co_return;
    VolumeUpdated next{fields()};
    // Only the active output's volume changes: one step up on DLNA at 0.5 stores 0.6 there and
    // leaves the local volume alone.
    if (next.isLocalPlayer) {
        m_settings.player.get().localVolume = *volume;
        next.localVolume = *volume;
    } else {
        m_settings.player.get().dlnaVolume = *volume;
        next.dlnaVolume = *volume;
    }
    saveSection(m_settings.player);
    emitState(next);
    // A muted output stays silent; the new volume applies at the unmute.
    if (!next.muted)
        co_await backend->setVolume(*volume);
}

QCoro::Task<> VolumeBloc::onMute(MutePlayerVolumeEvent event)
{
    QPointer<VolumeBloc> self(this);
    if (PlayerBackend* backend = m_controller.playerForType()) {
        if (event.muted) {
            // The sound fades out before the mute is set, so it does not break off suddenly.
            co_await backend->fadeOut(true);
            if (self)
                co_await backend->setMuted(true);
        } else {
            co_await backend->setMuted(false);
            // The volume is read after the unmute has finished, so it includes changes that
            // onChange only stored while the output was muted.
            if (self)
                co_await backend->setVolume(fields().activeVolume());
        }
    }
    if (!self)
        co_return;
    // Copied only now, after the waits, so that fields changed in the meantime are not overwritten
    // with old values. The flag is also stored when there is no back end.
    VolumeUpdated next{fields()};
    next.muted = event.muted;
    emitState(next);
}

} // namespace vantelo
