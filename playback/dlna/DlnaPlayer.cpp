/*
 * Plays the queue's current song on a network renderer by remote commands and learns the outcome
 * from the renderer's reports. play hands the song over through playNow; afterwards pushed events
 * and a repeating state poll both feed onDlnaPlaybackState, which starts or cancels the position
 * poll and recognises the song's end. Renderer calls are coroutines, so members can change, or the
 * player vanish, across a co_await; hence the QPointer checks and the comparisons of ids and
 * renderers afterwards. activate has to select a renderer before commands can reach one.
 */
#include "playback/dlna/DlnaPlayer.h"

#include "core/logging/Log.h"
#include "core/time/Timer.h"
#include "playback/dlna/CastMediaSource.h"
#include "playback/player/AudioSession.h"
#include "server/dlna/RsRender.h"
#include "server/dlna/UpnpReplies.h"

#include <QMetaMethod>

namespace vantelo {

namespace {

using namespace std::chrono_literals;

qint64 secondsOf(PlaybackDuration duration)
{
    // Cuts off fractions, so 2.9 seconds count as 2 in the comparisons below.
    return std::chrono::duration_cast<std::chrono::seconds>(duration).count();
}

PlaybackDuration castSeconds(quint64 value)
{
    return std::chrono::seconds(qint64(value));
}

QString errorOf(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

DlnaPlayer::DlnaPlayer(std::shared_ptr<RsDlna> dlna, CastMediaSource& media, AudioSession& session, Hooks hooks,
                       QObject* parent)
    : PlayerBackend(parent), m_dlna(std::move(dlna)), m_media(media), m_session(session), m_hooks(std::move(hooks)),
      m_renewTimer(new Timer(this)),
      m_statePollTimer(new Timer(this)), m_positionTimer(new Timer(this))
{
    // Only the song now on the renderer can fail this way; a late report about an earlier one is
    // ignored.
    m_media.onStreamFailed([this](const QString& rowId) {
        if (rowId == m_currentMediaId)
            failCurrentStream(QStringLiteral("its source failed"));
    });
    // A renderer that says it leaves is no longer offered; the selected one
    // stays until its polls tell, as when its announcement runs out.
    connect(m_dlna.get(), &RsDlna::rendererLeft, this, [this](const QString& udn) {
        if (m_selectedRendererId != udn)
            m_renderers.remove(udn);
    });
    m_renewTimer->setInterval(kRenewInterval);
    connect(m_renewTimer, &Timer::timeout, this, [this] { startDetached(renewSubscription(), QStringLiteral("renew")); });
    m_statePollTimer->setInterval(kStatePollInterval);
    connect(m_statePollTimer, &Timer::timeout, this,
            [this] { startDetached(pollRendererState(), QStringLiteral("state poll")); });
    // Single shot: pollRendererPosition sets it again after each reply, so position requests of
    // one polling run never overlap.
    m_positionTimer->setSingleShot(true);
    connect(m_positionTimer, &Timer::timeout, this,
            [this] { startDetached(pollRendererPosition(), QStringLiteral("position poll")); });
}

DlnaPlayer::~DlnaPlayer()
{
    // The callback holds `this`, so it is removed before the player goes. The media source must
    // outlive the player, as it is still used here.
    m_media.onStreamFailed({});
    m_media.close();
}

void DlnaPlayer::startDetached(QCoro::Task<> task, const QString& what)
{
    // Nothing started here may end with an exception nobody sees.
    ++m_backgroundWork;
    // The lambda captures nothing and takes all it needs as parameters, which are kept in the
    // coroutine's frame; captures would die with the temporary lambda at the first suspension. The
    // count is lowered only if the player still exists.
    [](QCoro::Task<> work, QString name, QPointer<DlnaPlayer> self) -> QCoro::Task<> {
        try {
            co_await std::move(work);
        } catch (const std::exception& error) {
            logError(QStringLiteral("[dlna] ") + name + QStringLiteral(" failed: ") + errorOf(error));
        }
        if (self)
            --self->m_backgroundWork;
    }(std::move(task), what, QPointer<DlnaPlayer>(this));
}

std::shared_ptr<RsRender> DlnaPlayer::selected() const
{
    if (!m_selectedRendererId)
        return nullptr;
    // Null also when the selected id has no entry in the map, so callers test the result, not the
    // id.
    return m_renderers.value(*m_selectedRendererId);
}

bool DlnaPlayer::isPlaying() const
{
    // Transitioning counts as playing, so a short buffering phase neither ends the position polls
    // nor makes pause ignore the request.
    return m_rendererState == RsPlaybackState::playing || m_rendererState == RsPlaybackState::transitioning;
}

bool DlnaPlayer::positionPollScheduled() const
{
    // Also true while a reply is awaited and the timer itself is idle.
    return m_positionPolling;
}

QCoro::Task<> DlnaPlayer::init(PlaybackDuration)
{
    co_return;
}

QCoro::Task<> DlnaPlayer::play(bool)
{
    QPointer<DlnaPlayer> self(this);
    // The row id is noted before the wait, because the queue may have moved to another song by the
    // time the handover fails.
    const std::optional<QString> song = entry() ? std::optional<QString>(entry()->rowId.text()) : std::nullopt;
    try {
        co_await playNow();
    } catch (const std::exception& error) {
        logError(QStringLiteral("[dlna] play failed: ") + errorOf(error));
        if (!self)
            co_return;
        // Without this, the guard in playNow would swallow a second attempt at the same song.
        m_handingOver.reset();
        // Done before the signal: a listener may start another song at once, and its
        // m_awaitingStart must not be cleared afterwards.
        recoverAfterFailedPlay();
        // The stream listener may have reported this song's failure already.
        if (!song || m_failedMediaId != song) {
            m_failedMediaId = song;
            emit failed();
        }
    }
}

void DlnaPlayer::recoverAfterFailedPlay()
{
    // The renderer holds something else (or nothing): no start is awaited,
    // and its own reports say what it plays.
    m_awaitingStart = false;
    if (!selected())
        return;
    // playNow stopped this timer before it failed, so it has to be started again here.
    m_statePollTimer->start();
    startDetached(pollRendererState(), QStringLiteral("state poll"));
}

QCoro::Task<> DlnaPlayer::playNow()
{
    QPointer<DlnaPlayer> self(this);
    if (!entry())
        co_return;
    const QueueSong song = *entry();
    // Announced twice, asked twice: one handover per song.
    if (m_handingOver == song.rowId.text())
        co_return;
    m_handingOver = song.rowId.text();
    // Polls rest during the handover, as their replies could still describe the previous song.
    // They resume at the end of this method or in recoverAfterFailedPlay.
    m_statePollTimer->stop();
    cancelPositionPoll();

    // Starts as our own belief about what is loaded; the renderer's answer replaces it when it
    // names an id, which reveals that another controller has loaded something else.
    std::optional<QString> held = m_currentMediaId;
    // Asked only when it could hold this song: another song is loaded anyway.
    if (const auto render = selected(); render && song.rowId.text() == m_currentMediaId) {
        const std::optional<RsMediaInfo> media = co_await render->renderCurrentMedia();
        if (!self)
            co_return;
        if (media && media->id)
            held = media->id;
    }
    // A paused renderer that still holds the song skips this block and only gets Play, so it
    // resumes where it was. After a stop the same song is loaded anew.
    if (held != song.rowId.text() || m_rendererState == RsPlaybackState::stopped) {
        // The new id and the cleared marks are in place before the next wait, so that reports
        // arriving meanwhile are measured against this song. Clearing the marks also lets a
        // repeated song end or fail once more.
        m_currentMediaId = song.rowId.text();
        m_completedMediaId.reset();
        m_failedMediaId.reset();
        m_stuckPolls = 0;
        m_lastPolledPosition.reset();
        m_knownDuration.reset();
        const CastMedia cast = co_await m_media.mediaFor(song);
        if (!self)
            co_return;
        // The log cuts the route's key out of the address.
        logDebug(QStringLiteral("stream Url ") + cast.uri);
        // Set before the renderer is told to load: a stopped report during the change is then not
        // taken for the end of the song.
        m_awaitingStart = true;
        if (const auto render = selected()) {
            RsMediaInfo media;
            // The row id travels with the item, and onDlnaPlaybackState compares the id that comes
            // back to tell this song from foreign media.
            media.id = song.rowId.text();
            media.uri = cast.uri;
            media.title = song.title;
            media.artist = song.artist;
            media.album = song.album;
            media.cover = cast.cover;
            if (!cast.contentType.isEmpty())
                media.mimeType = cast.contentType;
            co_await render->renderSetMedia(media);
            if (!self)
                co_return;
        }
    }
    // Muting is expressed as volume 0 and so carries over to the next song.
    const double volume = m_muted ? 0.0 : m_hooks.volume();
    // The renderer keeps its volume: sent again only when it changed.
    if (volume != m_sentVolume) {
        co_await setVolume(volume);
        if (!self)
            co_return;
    }
    if (const auto render = selected()) {
        co_await render->renderPlay();
        if (!self)
            co_return;
    }
    // Another song's handover may have begun during the waits; its mark must stay.
    if (m_handingOver == song.rowId.text())
        m_handingOver.reset();
    m_statePollTimer->start();
    // pollRendererPosition discards positions below the stored progress while the length is
    // unchanged or 0. Resetting the progress lets a new song's low positions through.
    Timer::singleShot(kStatePollInterval, this, [this] {
        m_durationState.progress = PlaybackDuration{0};
        m_durationState.buffered = PlaybackDuration{0};
    });
    startDetached(pollRendererState(), QStringLiteral("state poll"));
    const bool active = co_await m_session.activate();
    if (self && !active)
        logWarning(QStringLiteral("获取音频焦点失败"));
}

QCoro::Task<> DlnaPlayer::pause()
{
    // A renderer that plays nothing refuses a Pause; a stopped one stays
    // stopped, so that the next play hands the song over again.
    if (!isPlaying())
        co_return;
    // Set before the command, so isPlaying is false at once; if the renderer refuses, the next
    // state poll corrects it.
    m_rendererState = RsPlaybackState::paused;
    const auto render = selected();
    if (!render)
        co_return;
    try {
        co_await render->renderPause();
    } catch (const std::exception& error) {
        logError(QStringLiteral("暂停播放失败：") + errorOf(error));
    }
}

QCoro::Task<> DlnaPlayer::stop()
{
    // Besides updating isPlaying, this state makes the next playNow load the song again, even the
    // same one.
    m_rendererState = RsPlaybackState::stopped;
    cancelPositionPoll();
    const auto render = selected();
    if (!render)
        co_return;
    try {
        co_await render->renderStop();
    } catch (const std::exception& error) {
        logError(QStringLiteral("停止播放失败：") + errorOf(error));
    }
}

QCoro::Task<> DlnaPlayer::playOrPause()
{
    if (isPlaying())
        co_await pause();
    else
        co_await play();
}

QCoro::Task<> DlnaPlayer::seek(PlaybackDuration position)
{
    QPointer<DlnaPlayer> self(this);
    if (const auto render = selected()) {
        // A negative target becomes 0; converted to the unsigned type unclamped, it would turn
        // into a huge position.
        co_await render->renderSeek(quint64(std::max<qint64>(0, secondsOf(position))));
        if (!self)
            co_return;
    }
    // After a jump back from 120 to 30 the polls would report less than the stored progress and be
    // discarded. Storing the target makes them acceptable again.
    Timer::singleShot(1s, this, [this, position] { m_durationState.progress = position; });
}

QCoro::Task<> DlnaPlayer::setVolume(double volume)
{
    QPointer<DlnaPlayer> self(this);
    if (const auto render = selected()) {
        // Forgotten before the call, so that after a failure the volume counts as unknown and the
        // next playNow sends it again.
        m_sentVolume.reset();
        co_await render->renderSetVolume(float(volume));
        // Recorded only for the renderer that received it; one selected meanwhile has a volume of
        // its own.
        if (self && render == selected())
            m_sentVolume = volume;
    }
}

QCoro::Task<> DlnaPlayer::setMuted(bool muted)
{
    // Stored first, so the wish holds without a renderer and playNow applies it later.
    m_muted = muted;
    co_await setVolume(muted ? 0.0 : m_hooks.volume());
}

// These controls complete at once and send nothing to the renderer.
QCoro::Task<> DlnaPlayer::fadeOut(bool) { co_return; }
QCoro::Task<> DlnaPlayer::setReplayGain(bool, bool, double) { co_return; }
QCoro::Task<> DlnaPlayer::setRate(double) { co_return; }
QCoro::Task<> DlnaPlayer::setEngineProperty(QString, QString) { co_return; }

QCoro::Task<QList<OutputDevice>> DlnaPlayer::searchDevices()
{
    QPointer<DlnaPlayer> self(this);
    // A second caller does not start another search but gets the list known so far.
    if (m_searching)
        co_return outputChoices();
    m_searching = true;
    try {
        RendererMap found = co_await m_dlna->dlnaSearch(3);
        if (!self)
            co_return {};
        // Replaced only after a successful search; a failed one leaves the earlier renderers on
        // offer.
        m_renderers = std::move(found);
    } catch (const std::exception& error) {
        logError(QStringLiteral("搜索 DLNA 设备失败，请检查是否赋予权限：") + errorOf(error));
    }
    if (!self)
        co_return {};
    m_searching = false;
    co_return outputChoices();
}

QList<OutputDevice> DlnaPlayer::outputChoices() const
{
    QList<OutputDevice> choices;
    for (auto it = m_renderers.cbegin(); it != m_renderers.cend(); ++it) {
        const bool connected = m_selectedRendererId == it.key();
        // One whose announcement ran out is no longer offered (the selected one
        // stays until its polls tell).
        if (!connected && it.value()->expired())
            continue;
        (void)it.value()->renderInfo();
        choices.append({PlayerType::dlna, connected ? ConnectingState::connected : ConnectingState::disconnected,
                        it.key(), it.value()->renderName()});
    }
    return choices;
}

QCoro::Task<bool> DlnaPlayer::activate(OutputDevice choice)
{
    // Forgetting the song and setting the state to stopped forces the next playNow to load the
    // song on the newly chosen renderer.
    m_selectedRendererId.reset();
    m_currentMediaId.reset();
    m_rendererState = RsPlaybackState::stopped;
    logDebug(QStringLiteral("选中设备：") + choice.name + u'(' + choice.id + u')');
    const auto render = m_renderers.value(choice.id);
    if (!render)
        co_return true;
    m_selectedRendererId = choice.id;
    m_failedPolls = 0;
    // An empty value differs from every volume, so the first play sends ours to this renderer.
    m_sentVolume.reset();
    // Events of the previously selected renderer must not be taken for those of the new one.
    disconnect(m_eventSubscription);
    m_renewTimer->stop();
    // The host of the control address is the peer that the media source will let in, so this comes
    // before any song is handed over.
    m_media.open(QHostAddress(render->description().avTransport.controlUrl.host()));
    m_eventSubscription = connect(render.get(), &RsRender::renderEvent, this, [this](const RsRenderEvent& event) {
        startDetached(onDlnaPlaybackState(event), QStringLiteral("renderer event"));
    });
    startDetached(render->renderSubscribe(), QStringLiteral("subscription"));
    m_renewTimer->start();
    co_return true;
}

QCoro::Task<> DlnaPlayer::deactivate()
{
    QPointer<DlnaPlayer> self(this);
    // pause and the unsubscription both look up the selected renderer, so its id is cleared only
    // after them, and the media source closes last.
    co_await pause();
    if (!self)
        co_return;
    if (const auto render = selected()) {
        startDetached(render->renderUnsubscribe(), QStringLiteral("unsubscribe"));
        logDebug(QStringLiteral("已取消订阅 DLNA 事件"));
    }
    disconnect(m_eventSubscription);
    m_renewTimer->stop();
    m_statePollTimer->stop();
    m_selectedRendererId.reset();
    m_media.close();
}

QCoro::Task<> DlnaPlayer::renewSubscription()
{
    const auto render = selected();
    if (!render)
        co_return;
    try {
        co_await render->renderRenewSubscription();
        logDebug(QStringLiteral("成功续订 DLNA 事件"));
    } catch (const std::exception& error) {
        // A failed renewal is only logged: the timer tries again at the next interval, and the
        // state poll delivers reports without the subscription.
        logError(QStringLiteral("续订 DLNA 失败：") + errorOf(error));
    }
}

QCoro::Task<> DlnaPlayer::pollRendererState()
{
    QPointer<DlnaPlayer> self(this);
    const auto render = selected();
    if (!render)
        co_return;
    RsPlaybackState state = RsPlaybackState::stopped;
    try {
        state = co_await render->renderTransportState();
    } catch (const std::exception& error) {
        // An error of a renderer that is no longer selected must not count against the one chosen
        // since.
        if (self && render == selected())
            pollFailed(error);
        co_return;
    }
    if (!self)
        co_return;
    pollAnswered();
    // A poll learns the state but not the item, so the event carries no id and the handler asks
    // for it when needed.
    co_await onDlnaPlaybackState(RsRenderEvent{std::nullopt, state});
}

QCoro::Task<> DlnaPlayer::onDlnaPlaybackState(RsRenderEvent event)
{
    QPointer<DlnaPlayer> self(this);
    const RsPlaybackState reported = event.state;
    std::optional<QString> id = event.mediaId;
    // `reported` is what the renderer says, `effective` what it means for our song. When the
    // renderer plays foreign media the effective state is stopped, yet the end check below uses
    // the reported one, so that is not counted as our song's end.
    RsPlaybackState effective = reported;
    if (reported == RsPlaybackState::playing || reported == RsPlaybackState::transitioning) {
        bool itemWithoutId = false;
        if (!id) {
            if (const auto render = selected()) {
                const std::optional<RsMediaInfo> media = co_await render->renderCurrentMedia();
                if (!self)
                    co_return;
                if (media) {
                    id = media->id;
                    // A renderer that returns an item but drops its id gets the benefit of the
                    // doubt. No item at all leaves the id empty, which differs from ours and means
                    // stopped.
                    itemWithoutId = !media->id;
                }
            }
        }
        if (!m_currentMediaId)
            effective = RsPlaybackState::stopped;
        else if (!itemWithoutId && id != m_currentMediaId)
            effective = RsPlaybackState::stopped;
    }
    if (effective != m_rendererState) {
        logDebug(QStringLiteral("DLNA 播放状态: ") + id.value_or(QStringLiteral("null")) + QStringLiteral(" - ")
                 + rsPlaybackStateName(effective));
        m_rendererState = effective;
    }
    m_events.publish(PlayerEvent::ofPlaying(isPlaying()));

    const qint64 left = secondsOf(m_durationState.total - m_durationState.progress);
    const qint64 progress = secondsOf(m_durationState.progress);
    const qint64 known = m_knownDuration ? secondsOf(*m_knownDuration) : 0;
    // A stop counts as the end only near either edge of a song of known length. With a total of
    // 200, progress 198 leaves 2 and ends the song, while a stop at 100 does not; a progress of 3
    // or less also counts.
    if (reported == RsPlaybackState::stopped && known > 2 && (left <= 3 || progress <= 3)) {
        // The song just handed over has not started yet, so this stop belongs to the change of
        // songs.
        if (m_awaitingStart)
            co_return;
        const std::optional<QueueSong>& current = entry();
        // The pushed event and the polls may all report the same end: it counts once.
        if (current && !current->isRadioStation() && m_completedMediaId != m_currentMediaId) {
            m_completedMediaId = m_currentMediaId;
            onSongEnd(*current);
        }
    }
    if (reported != RsPlaybackState::stopped)
        m_awaitingStart = false;
    if (isPlaying()) {
        // State polls repeat while the song plays; the flag keeps each of them from starting a
        // further chain of position polls.
        if (!m_positionPolling)
            startDetached(pollRendererPosition(), QStringLiteral("position poll"));
    } else {
        cancelPositionPoll();
    }
}

void DlnaPlayer::onSongEnd(const QueueSong& song)
{
    m_events.publish(PlayerEvent::ofTrackCompleted(
        PlayReportEvent{song.serverId, song.itemId, m_durationState.progress, m_durationState.total, true}));
    // The controller's answer belongs to the renderer report that ended the song.
    if (!m_endAnswerPending && isSignalConnected(QMetaMethod::fromSignal(&PlayerBackend::ended))) {
        m_endAnswerPending = true;
        ++m_backgroundWork;
    }
    // Emitted last, as a listener may call continueAfterEnd right away, which needs the pending
    // flag already set.
    emit ended(true);
}

QCoro::Task<> DlnaPlayer::continueAfterEnd(AfterSongEnd step)
{
    if (m_endAnswerPending) {
        m_endAnswerPending = false;
        --m_backgroundWork;
    }
    if (step == AfterSongEnd::sleepStopped) {
        Timer::singleShot(3s, this, [this] { startDetached(pause(), QStringLiteral("pause")); });
    } else if (step == AfterSongEnd::nextSong) {
        logDebug(QStringLiteral("[player]自动播放下一首"));
        // The queue has to stand on the next song before this call, because playNow takes whatever
        // entry() returns.
        startDetached(play(), QStringLiteral("play"));
    }
    co_return;
}

void DlnaPlayer::cancelPositionPoll()
{
    // Stopping the timer cannot recall a request under way; the changed number makes
    // pollRendererPosition drop its reply.
    ++m_pollGeneration;
    m_positionTimer->stop();
    m_positionPolling = false;
}

QCoro::Task<> DlnaPlayer::pollRendererPosition()
{
    QPointer<DlnaPlayer> self(this);
    const auto render = selected();
    if (!render) {
        m_positionPolling = false;
        co_return;
    }
    // Marked before the wait, so that a state report arriving meanwhile does not start a second
    // poll.
    m_positionPolling = true;
    const quint64 generation = m_pollGeneration;
    const qint64 started = Clock::instance().monotonic().count();
    RsPositionInfo info;
    try {
        info = co_await render->renderPositionInfo();
    } catch (const std::exception& error) {
        // Polling starts again when the renderer next enters the playing state.
        logError(QStringLiteral("[dlna] position poll failed: ") + errorOf(error));
        if (self) {
            m_positionPolling = false;
            // As in the state poll, only the renderer still selected is charged with the failure;
            // both polls share one counter.
            if (render == selected())
                pollFailed(error);
        }
        co_return;
    }
    if (!self)
        co_return;
    pollAnswered();
    // Cancelled meanwhile (the renderer left the playing state): no more polls.
    if (generation != m_pollGeneration)
        co_return;
    const quint64 position = info.position;
    const quint64 length = info.duration;
    // A stream that never starts: playing, yet the position does not move.
    const bool moved = m_lastPolledPosition != position;
    m_lastPolledPosition = position;
    if (m_rendererState == RsPlaybackState::playing && !moved) {
        // Only unbroken standstill in the playing state adds up; a moved position or a
        // transitioning renderer sets the count back to 0.
        if (++m_stuckPolls >= kStuckPolls) {
            failCurrentStream(QStringLiteral("the renderer's position stays at ") + QString::number(position));
            co_return;
        }
    } else {
        m_stuckPolls = 0;
    }
    const qint64 progress = secondsOf(m_durationState.progress);
    const qint64 total = secondsOf(m_durationState.total);
    // With progress 50 of 200, a reply of 48 of 200 is discarded as out of date. The same 48 with
    // a length of 180 is accepted, since the changed length points to another stream.
    if (qint64(position) < progress && (qint64(length) == total || length == 0)) {
        logAt(LogLevel::Trace, QStringLiteral("丢弃的进度：%1 - %2").arg(position).arg(length));
        if (length == 0) {
            // Falling back with no length means the item is gone, so it is handled as a stop. The
            // cleared flag lets a later playing report start the polls again.
            m_positionPolling = false;
            co_await onDlnaPlaybackState(RsRenderEvent{std::nullopt, RsPlaybackState::stopped});
            co_return;
        }
    } else {
        // The length reads 0 until the renderer has opened the stream: no end yet.
        if (length > 0 && position == length)
            startDetached(onDlnaPlaybackState(RsRenderEvent{std::nullopt, RsPlaybackState::stopped}),
                          QStringLiteral("renderer state"));
        // Position serves as the buffered value too. A length of 0 keeps the previous total.
        m_durationState = DurationStateEvent{castSeconds(position), castSeconds(position),
                                             length > 0 ? castSeconds(length) : m_durationState.total};
        // Stays empty until the first real length, so the end check cannot fire on a stop before
        // the stream was opened.
        if (length > 0 && !m_knownDuration)
            m_knownDuration = castSeconds(length);
    }
    const qint64 elapsed = Clock::instance().monotonic().count() - started;
    // The time the reply took is deducted to keep one poll per second: after 300 ms the next
    // follows in 700, after 1000 or more at once.
    const qint64 delay = elapsed >= 1000 ? 0 : 1000 - elapsed;
    m_events.publish(PlayerEvent::ofPosition(m_durationState));
    m_positionPolling = true;
    m_positionTimer->start(std::chrono::milliseconds(delay));
}

void DlnaPlayer::pollAnswered()
{
    m_failedPolls = 0;
}

void DlnaPlayer::pollFailed(const std::exception& error)
{
    // A fault is an answer: the renderer is there.
    if (dynamic_cast<const UpnpFault*>(&error)) {
        m_failedPolls = 0;
        return;
    }
    // Answers in between reset the count, so only failures in a row lead to giving up.
    if (++m_failedPolls >= kLostAfterFailedPolls)
        giveUpRenderer();
}

void DlnaPlayer::giveUpRenderer()
{
    logError(QStringLiteral("[dlna] the renderer stopped answering: ") + m_selectedRendererId.value_or(QString()));
    // Also taken off the list, so it is not offered again until a search finds it.
    if (m_selectedRendererId)
        m_renderers.remove(*m_selectedRendererId);
    m_selectedRendererId.reset();
    m_failedPolls = 0;
    disconnect(m_eventSubscription);
    m_renewTimer->stop();
    m_statePollTimer->stop();
    cancelPositionPoll();
    m_rendererState = RsPlaybackState::stopped;
    // The handover may still hang on the lost renderer; clearing its mark lets the same song be
    // played on another one.
    m_handingOver.reset();
    m_media.close();
    m_events.publish(PlayerEvent::ofPlaying(false));
    // Emitted after all state is reset, so a listener can select another output immediately.
    emit outputLost();
}

void DlnaPlayer::failCurrentStream(const QString& why)
{
    // The position poll and the stream listener can both notice the same fault; the song is failed
    // once.
    if (!m_currentMediaId || m_failedMediaId == m_currentMediaId)
        return;
    m_failedMediaId = m_currentMediaId;
    // The Stop below is no end of the song.
    m_completedMediaId = m_currentMediaId;
    logError(QStringLiteral("[dlna] the renderer cannot play its stream: ") + why);
    m_stuckPolls = 0;
    cancelPositionPoll();
    m_rendererState = RsPlaybackState::stopped;
    m_events.publish(PlayerEvent::ofPlaying(false));
    if (const auto render = selected())
        startDetached(render->renderStop(), QStringLiteral("stop"));
    emit failed();
}

void DlnaPlayer::entryAnnounced(const std::optional<QueueSong>& song)
{
    // A song already loaded or being handed over needs no second start, for instance when play was
    // called just before the announcement. While paused or stopped, a change of song waits for an
    // explicit play.
    if (song && song->rowId.text() != m_currentMediaId && song->rowId.text() != m_handingOver && isPlaying()) {
        logDebug(QStringLiteral("手动切换歌曲，自动播放"));
        startDetached(play(), QStringLiteral("play"));
    }
}

} // namespace vantelo
