/*
 * Feeds a control bar with the volume, the mute flag and a line of playing time. Position events
 * and sleep timer events both end in updateTimeText, which rebuilds the whole line from the stored
 * times and the timer's stop time. The volume is not stored here: reads go to the holder's current
 * fields and changes are sent to it as events, so a new value shows once the holder reports a
 * changed state.
 */
#include "ui/nowplaying/VolumeTimeModel.h"

#include "core/bus/AppEventBus.h"
#include "core/text/TrackDuration.h"
#include "core/time/Clock.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "model/events/AppEvents.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/sleep/SleepTimer.h"
#include "playback/sleep/SleepTimerStatusText.h"
#include "playback/volume/VolumeBloc.h"

namespace vantelo {

QString minutesSecondsText(PlaybackDuration value)
{
    // The cast cuts off fractions rather than rounding, so 59.9 seconds counts as 59.
    return formatTrackDuration(std::chrono::duration_cast<std::chrono::seconds>(value));
}

QString playbackTimeText(PlaybackDuration position, PlaybackDuration duration, const QString& sleepStatus)
{
    const QString status = sleepStatus.isEmpty() ? QString() : QStringLiteral("(") + sleepStatus + QStringLiteral(")");
    return minutesSecondsText(position) + QStringLiteral(" / ") + minutesSecondsText(duration) + QStringLiteral(" ") + status;
}

QString volumeIconName(double volume, bool muted)
{
    if (muted)
        return QStringLiteral("volume_off");
    return volume < 0.5 ? QStringLiteral("volume_down") : QStringLiteral("volume_up");
}

VolumeTimeModel::VolumeTimeModel(QObject* parent) : QObject(parent)
{
    updateTimeText();
}

void VolumeTimeModel::setServices(NowPlayingServices* services)
{
    if (services == m_services)
        return;
    // The old subscriptions go first, or the former player's events would keep overwriting the
    // position.
    m_connections.clear();
    m_timerChanged.cancel();
    m_services = services;
    // Without this the former player's time would stay on screen until the new one sends a
    // position.
    m_position = m_duration = PlaybackDuration(0);
    if (services) {
        // The sleep timer announces itself on its player's bus.
        m_timerChanged = services->bus().eventsOfType<SleepTimerChangedEvent>().listen(
            this, [this](const auto&) { updateTimeText(); });
        m_connections << positionEvents(services->playerEvents()).listen(this, [this](const DurationStateEvent& e) {
            m_position = e.progress;
            m_duration = e.total;
            updateTimeText();
        });
    }
    updateTimeText();
    emit servicesChanged();
}

void VolumeTimeModel::setVolumeHolder(VolumeBloc* holder)
{
    if (holder == m_volume)
        return;
    disconnect(m_volumeConnection);
    m_volume = holder;
    if (holder)
        m_volumeConnection = connect(holder, &BlocBase::stateChanged, this, &VolumeTimeModel::volumeChanged);
    emit volumeHolderChanged();
    // Volume, mute and icon all hang on this signal, and a newly set holder need not change state
    // soon.
    emit volumeChanged();
}

// With no holder this reads full volume and muted() reads false, so the icon is "volume_up".
double VolumeTimeModel::volume() const { return m_volume ? m_volume->fields().activeVolume() : 1.0; }

bool VolumeTimeModel::muted() const { return m_volume && m_volume->fields().muted; }

void VolumeTimeModel::changeVolume(double volume)
{
    if (m_volume)
        m_volume->add(ChangePlayerVolumeEvent{std::clamp(volume, 0.0, 1.0), std::nullopt});
}

void VolumeTimeModel::setMuted(bool muted)
{
    if (m_volume)
        m_volume->add(MutePlayerVolumeEvent{muted});
}

void VolumeTimeModel::updateTimeText()
{
    const std::optional<QDateTime> stopAt = m_services ? m_services->sleepTimer().stopAt() : std::nullopt;
    const QString text = playbackTimeText(m_position, m_duration, sleepTimerStatusText(stopAt, Clock::instance().now()));
    // Several positions can fall within one second and give the same text; only a visible change
    // is signalled.
    if (text == m_timeText)
        return;
    m_timeText = text;
    emit timeTextChanged();
}

} // namespace vantelo
