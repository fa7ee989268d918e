/*
 * Answers the two MPRIS interfaces by translating between their strings and numbers and the
 * session handler's state. A property read is worked out on each call from the handler or the
 * service, and the adaptors keep no copy of it. Transport calls first check for a back end, then
 * start a handler coroutine through runRequest, so the bus call returns without waiting for a
 * suspended request. Seeks add a step that publishes the new position once the handler is done.
 */
#include "playback/session/MprisAdaptors.h"

#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "playback/player/PlayerController.h"
#include "playback/session/MediaSessionHandler.h"
#include "playback/session/MprisService.h"

#include <QDBusError>
#include <QPointer>

namespace vantelo {

namespace {

using std::chrono::microseconds;

// Runs a request to its end; a failure is logged, never thrown into the bus.
QCoro::Task<> runRequest(QCoro::Task<> request)
{
    try {
        co_await std::move(request);
    } catch (...) {
        logWarning(QStringLiteral("[mpris] request failed: ") + errorText(std::current_exception()));
    }
}

// After a seek: the new position is published and announced with Seeked.
QCoro::Task<> seekAndAnnounce(QPointer<MprisService> service, microseconds position)
{
    // The coroutine starts at once inside the caller's call, so the service is still alive at this
    // point.
    QCoro::Task<> seeking = service->handler().seek(position);
    co_await std::move(seeking);
    // While the seek was awaited the service may have been destroyed or the back end removed, so
    // both are checked again before anything is published.
    if (!service || !service->hasBackend())
        co_return;
    service->publishSeek();
}

} // namespace

MprisRootAdaptor::MprisRootAdaptor(MprisService& service) : QDBusAbstractAdaptor(&service), m_service(service) {}

void MprisRootAdaptor::Raise() { m_service.raise(); }

// Does nothing, in line with CanQuit, which reads false.
void MprisRootAdaptor::Quit() {}

PlayerAdaptor::PlayerAdaptor(MprisService& service) : QDBusAbstractAdaptor(&service), m_service(service)
{
    // Properties change announcements go out by hand: each one listed, Position never.
    setAutoRelaySignals(false);
}

QString PlayerAdaptor::playbackStatus() const
{
    const MediaPlaybackState& state = m_service.handler().playbackState();
    // Idle wins over the playing flag: a state that is idle with playing set still reads
    // "Stopped".
    if (state.processingState == MediaProcessingState::idle)
        return QStringLiteral("Stopped");
    return state.playing ? QStringLiteral("Playing") : QStringLiteral("Paused");
}

QString PlayerAdaptor::loopStatus() const
{
    switch (m_service.handler().playbackState().repeatMode) {
    case MediaRepeatMode::one: return QStringLiteral("Track");
    case MediaRepeatMode::all: return QStringLiteral("Playlist");
    case MediaRepeatMode::none: break;
    }
    return QStringLiteral("None");
}

double PlayerAdaptor::rate() const { return m_service.handler().playbackState().speed; }

void PlayerAdaptor::setRate(double rate)
{
    // Both limits are accepted, so 0.1 and 2.0 pass, while 2.5 is dropped without an error to the
    // caller.
    if (!m_service.hasBackend() || rate < minimumRate() || rate > maximumRate())
        return;
    runRequest(m_service.handler().setSpeed(rate));
}

bool PlayerAdaptor::shuffle() const
{
    return m_service.handler().playbackState().shuffleMode == MediaShuffleMode::all;
}

QVariantMap PlayerAdaptor::metadata() const { return m_service.metadata(); }

double PlayerAdaptor::volume() const { return m_service.volume(); }

qlonglong PlayerAdaptor::position() const { return m_service.positionMicroseconds(); }

bool PlayerAdaptor::canGoNext() const
{
    return m_service.handler().playbackState().offers(MediaAction::skipToNext);
}

bool PlayerAdaptor::canGoPrevious() const
{
    return m_service.handler().playbackState().offers(MediaAction::skipToPrevious);
}

bool PlayerAdaptor::canPlay() const { return !m_service.handler().playbackState().controls.isEmpty(); }

// Tied to the same test as CanPlay: both are true as soon as the published state lists a control.
bool PlayerAdaptor::canPause() const { return canPlay(); }

bool PlayerAdaptor::ready()
{
    if (m_service.hasBackend())
        return true;
    // An error reply needs a bus message to answer, so a direct C++ call just gets false.
    if (m_service.calledFromDBus())
        m_service.sendErrorReply(QDBusError::Failed, QStringLiteral("The player is not ready yet"));
    return false;
}

template<typename Start>
void PlayerAdaptor::whenReady(Start start)
{
    // `start` is called only after the check, so without a back end the handler is never asked for
    // a task.
    if (ready())
        runRequest(start(m_service.handler()));
}

void PlayerAdaptor::Next() { whenReady([](MediaSessionHandler& h) { return h.skipToNext(); }); }

void PlayerAdaptor::Previous() { whenReady([](MediaSessionHandler& h) { return h.skipToPrevious(); }); }

void PlayerAdaptor::Pause() { whenReady([](MediaSessionHandler& h) { return h.pause(); }); }

// Passed on as a click of the media button; whether to play or pause is not decided here.
void PlayerAdaptor::PlayPause() { whenReady([](MediaSessionHandler& h) { return h.click(MediaButton::media); }); }

void PlayerAdaptor::Stop() { whenReady([](MediaSessionHandler& h) { return h.stop(); }); }

void PlayerAdaptor::Play() { whenReady([](MediaSessionHandler& h) { return h.play(); }); }

void PlayerAdaptor::Seek(qlonglong Offset)
{
    if (!ready())
        return;
    // Offset is relative and may be negative. At 170 s of a 180 s song, +15 s gives 185 s, past
    // the end, and so skips to the next song. A length of 0 sets no upper limit.
    const qlonglong target = m_service.positionMicroseconds() + Offset;
    const qlonglong length = m_service.lengthMicroseconds();
    if (length > 0 && target > length) {
        runRequest(m_service.handler().skipToNext());
        return;
    }
    // A target before the start becomes 0: at 5 s, an offset of -10 s gives -5 s and seeks to 0.
    runRequest(seekAndAnnounce(&m_service, microseconds(std::max<qlonglong>(target, 0))));
}

void PlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position)
{
    if (!ready())
        return;
    // A request for a song no longer playing, or outside it, is ignored.
    if (TrackId.path() != m_service.trackId() || Position < 0 || Position > m_service.lengthMicroseconds())
        return;
    // Both ends count as inside the song, so 0 and the exact length are accepted; with a length of
    // 0 only position 0 gets here.
    runRequest(seekAndAnnounce(&m_service, microseconds(Position)));
}

void PlayerAdaptor::OpenUri(const QString&)
{
    if (m_service.calledFromDBus())
        m_service.sendErrorReply(QDBusError::NotSupported, QStringLiteral("Vantelo opens no addresses"));
}

} // namespace vantelo
