/*
 * Drives libmpv through a table of loaded functions and turns its events into Qt signals. Calls go
 * out mostly asynchronously; mpv's wakeup callback posts drainEvents to the engine's thread, where
 * handleEvent and handleProperty update the state and emit changes. With a deferred start, calls
 * made before the handle exists are queued and replayed in order. m_fileActive says a file is open
 * or asked for, m_started that its playback has begun; seek and start choose their path by these
 * two.
 */
#include "playback/mpv/MpvEngine.h"
#include "playback/mpv/MpvHttpProxy.h"

#include "core/logging/Log.h"
#include "core/logging/LogRedactor.h"
#include "playback/mpv/MpvLibrary.h"

#include <QFutureWatcher>
#include <QMetaObject>
#include <QtConcurrent/QtConcurrentRun>
#include <clocale>
#include <mpv/client.h>

namespace vantelo {

namespace {

using namespace std::chrono;

// These numbers come back as reply_userdata in property events and tell handleProperty which
// property changed. They start at 1, as the asynchronous calls use 0.
enum ObservedProperty : uint64_t { kPause = 1, kTimePos, kDuration, kCacheTime, kSpeed, kVolume, kMute, kPausedForCache,
                                   kDeviceList, kDevice };

PlaybackDuration fromSeconds(double seconds) { return duration_cast<PlaybackDuration>(duration<double>(seconds)); }

QString secondsText(PlaybackDuration position)
{
    // Always three decimals and a point, whatever the locale: 83.5 s becomes "83.500".
    return QString::number(duration<double>(position).count(), 'f', 3);
}

// Expects an array of maps and skips anything of another shape. The strings are copied into
// QStrings, because the node belongs to mpv and goes away with its event.
QList<AudioDevice> devicesOf(const mpv_node& node)
{
    QList<AudioDevice> devices;
    if (node.format != MPV_FORMAT_NODE_ARRAY)
        return devices;
    for (int i = 0; i < node.u.list->num; ++i) {
        const mpv_node& entry = node.u.list->values[i];
        if (entry.format != MPV_FORMAT_NODE_MAP)
            continue;
        AudioDevice device;
        for (int k = 0; k < entry.u.list->num; ++k) {
            const mpv_node& value = entry.u.list->values[k];
            if (value.format != MPV_FORMAT_STRING)
                continue;
            const QString key = QString::fromUtf8(entry.u.list->keys[k]);
            if (key == QLatin1String("name"))
                device.name = QString::fromUtf8(value.u.string);
            else if (key == QLatin1String("description"))
                device.description = QString::fromUtf8(value.u.string);
        }
        devices.append(device);
    }
    return devices;
}

void command(const MpvApi& api, mpv_handle* handle, std::initializer_list<QByteArray> words)
{
    std::vector<const char*> args;
    for (const QByteArray& word : words)
        args.push_back(word.constData());
    // mpv finds the end of the argument list by this null pointer. The words live until the
    // caller's statement ends, and mpv copies them during the call.
    args.push_back(nullptr);
    api.commandAsync(handle, 0, args.data());
}

} // namespace

AudioDevice currentAudioDevice(const QList<AudioDevice>& devices, const QString& name)
{
    for (const AudioDevice& device : devices)
        if (device.name == name)
            return device;
    // A device that is not in the list, for example one unplugged, still comes back under its
    // name.
    return AudioDevice{name, {}};
}

MpvEngine::MpvEngine(const std::vector<std::pair<QString, QString>>& options, QObject* parent)
    : MpvEngine(options, Startup::Now, parent)
{
}

MpvEngine::MpvEngine(const std::vector<std::pair<QString, QString>>& options, Startup startup, QObject* parent)
    : QObject(parent)
{
    if (startup == Startup::Later) {
        // Nothing is loaded yet; the options wait in m_options until startLater has the library.
        m_deferred = true;
        m_options = options;
        return;
    }
    m_api = loadMpvLibrary();
    if (m_api)
        createHandle(options);
}

void MpvEngine::startLater()
{
    // Does nothing for an engine that started at once, while a load is running or after one has
    // finished.
    if (!m_deferred || m_libraryLoading)
        return;
    m_libraryLoading = true;
    // The watcher goes with the engine: a load that ends after it changes nothing.
    auto* watcher = new QFutureWatcher<const MpvApi*>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        finishDeferredStart(watcher->result());
    });
    // Only the loading runs on a pool thread; the finished handler, and with it createHandle, runs
    // on the engine's thread.
    watcher->setFuture(QtConcurrent::run(&loadMpvLibrary));
}

void MpvEngine::finishDeferredStart(const MpvApi* api)
{
    m_api = api;
    if (m_api)
        createHandle(std::exchange(m_options, {}));
    // Cleared whether or not a handle was made: after a failed start, waitForHandle drops later
    // calls instead of queueing them for ever.
    m_deferred = false;
    m_libraryLoading = false;
    // In the order they were asked for; without a handle they are dropped.
    const std::vector<std::function<void()>> waiting = std::exchange(m_waiting, {});
    if (m_handle) {
        for (const std::function<void()>& call : waiting)
            call();
    }
    // Sent after the replay, so a listener's own calls come behind the ones that were waiting.
    emit ready(m_handle != nullptr);
}

// Returns true when the caller must stop: its call was queued for a deferred start, or dropped
// because there is no engine. Queued calls run later, so they must capture their arguments by
// value.
bool MpvEngine::waitForHandle(std::function<void()> call)
{
    if (m_handle)
        return false;
    if (m_deferred)
        m_waiting.push_back(std::move(call));
    return true;
}

void MpvEngine::createHandle(const std::vector<std::pair<QString, QString>>& options)
{
    // mpv refuses to start under locales whose decimal point is not ".".
    std::setlocale(LC_NUMERIC, "C");
    m_handle = m_api->create();
    if (!m_handle) {
        logError(QStringLiteral("[player]媒体引擎创建失败"));
        return;
    }
    const std::vector<std::pair<QString, QString>> defaults{
        {"video", "no"},    {"vo", "null"},       {"idle", "yes"},        {"terminal", "no"},
        {"ytdl", "no"},     {"audio-display", "no"}, {"input-default-bindings", "no"}, {"pause", "yes"},
        // No screen and no keys: the built-in on-screen scripts would only
        // spend start-up time loading.
        {"osc", "no"},      {"load-stats-overlay", "no"}, {"load-osd-console", "no"}, {"load-auto-profiles", "no"},
    };
    // An "ao" given at construction pins the audio output; setProperty then ignores later changes
    // to it.
    for (const auto& [name, value] : options)
        m_fixedOutput = m_fixedOutput || name == QLatin1String("ao");
    // The caller's options come second, so they override a default of the same name. They are set
    // before initialize, since some options have no effect after it.
    for (const auto& list : {defaults, options}) {
        for (const auto& [name, value] : list)
            m_api->setOptionString(m_handle, name.toUtf8().constData(), value.toUtf8().constData());
    }
    if (m_api->initialize(m_handle) < 0) {
        logError(QStringLiteral("[player]媒体引擎初始化失败"));
        // Without a handle every public call is dropped, so a half-made one must not stay behind.
        m_api->terminateDestroy(m_handle);
        m_handle = nullptr;
        return;
    }
    m_api->requestLogMessages(m_handle, "error");
    // mpv reports each observed property once at the start and then on change, so the fields fill
    // without being asked for.
    m_api->observeProperty(m_handle, kPause, "pause", MPV_FORMAT_FLAG);
    m_api->observeProperty(m_handle, kTimePos, "time-pos", MPV_FORMAT_DOUBLE);
    m_api->observeProperty(m_handle, kDuration, "duration", MPV_FORMAT_DOUBLE);
    m_api->observeProperty(m_handle, kCacheTime, "demuxer-cache-time", MPV_FORMAT_DOUBLE);
    m_api->observeProperty(m_handle, kSpeed, "speed", MPV_FORMAT_DOUBLE);
    m_api->observeProperty(m_handle, kVolume, "volume", MPV_FORMAT_DOUBLE);
    m_api->observeProperty(m_handle, kMute, "mute", MPV_FORMAT_FLAG);
    m_api->observeProperty(m_handle, kPausedForCache, "paused-for-cache", MPV_FORMAT_FLAG);
    m_api->observeProperty(m_handle, kDeviceList, "audio-device-list", MPV_FORMAT_NODE);
    m_api->observeProperty(m_handle, kDevice, "audio-device", MPV_FORMAT_STRING);
    m_api->setWakeupCallback(
        m_handle, [](void* self) { static_cast<MpvEngine*>(self)->scheduleDrain(); }, this);
}

MpvEngine::~MpvEngine()
{
    if (!m_handle)
        return;
    // Removed first, so that mpv's threads can no longer call into an object being destroyed. A
    // drain already posted is discarded by Qt along with its receiver.
    m_api->setWakeupCallback(m_handle, nullptr, nullptr);
    m_api->terminateDestroy(m_handle);
}

// Called on mpv's thread: only posts the drain to the main loop, once.
void MpvEngine::scheduleDrain()
{
    // Many wakeups share one posted drain, because a single drain empties the whole queue.
    if (m_drainScheduled.exchange(true))
        return;
    QMetaObject::invokeMethod(this, [this] { drainEvents(); }, Qt::QueuedConnection);
}

void MpvEngine::drainEvents()
{
    // Reset before reading: a wakeup during the loop then posts another drain, and no event is
    // left lying until the next one.
    m_drainScheduled = false;
    while (m_handle) {
        // A timeout of 0 returns MPV_EVENT_NONE at once when the queue is empty. The event is
        // valid only until the next waitEvent, so handlers copy what they keep.
        mpv_event* event = m_api->waitEvent(m_handle, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
    }
}

namespace {

// "http-header-fields" as a node array: the list form would split a value at its commas.
void setHeaderFields(const MpvApi& api, mpv_handle* handle, const QList<QByteArray>& fields)
{
    // The nodes borrow the bytes of `fields`, which is enough for a synchronous call. An empty
    // list writes an empty array and so clears the headers of the file before.
    std::vector<mpv_node> entries(size_t(fields.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].format = MPV_FORMAT_STRING;
        entries[i].u.string = const_cast<char*>(fields.at(qsizetype(i)).constData());
    }
    mpv_node_list list{int(entries.size()), entries.data(), nullptr};
    mpv_node node;
    node.format = MPV_FORMAT_NODE_ARRAY;
    node.u.list = &list;
    // Synchronous, so the fields are in place before the file loads.
    api.setProperty(handle, "http-header-fields", MPV_FORMAT_NODE, &node);
}

} // namespace

void MpvEngine::open(const QString& url, bool autoplay, std::optional<PlaybackDuration> startAt,
                     const QList<QByteArray>& headerFields)
{
    if (waitForHandle([this, url, autoplay, startAt, headerFields] { open(url, autoplay, startAt, headerFields); }))
        return;
    setHeaderFields(*m_api, m_handle, headerFields);
    // Taken before any flag changes; updatePlaying compares against it at the end, so several
    // changes give at most one signal.
    const bool before = playing();
    m_url = url;
    // Positions kept for the previous file must not be applied to this one.
    m_resumeAt.reset();
    m_seekOnStart.reset();
    m_paused = !autoplay;
    setFlag("pause", m_paused);
    // Read by mpv when the file opens: set before each load.
    const QByteArray proxy = mpvHttpProxyFor(url, m_proxyRule ? m_proxyRule() : QString()).toUtf8();
    const char* proxyText = proxy.constData();
    m_api->setProperty(m_handle, "http-proxy", MPV_FORMAT_STRING, &proxyText);
    // Remembered together with m_openedAt for the one direct retry when the file ends with an
    // error.
    m_viaProxy = !proxy.isEmpty();
    m_openedAt = startAt;
    loadCurrent(startAt);
    // Until the new file starts the old one no longer counts as playing.
    m_fileActive = true;
    m_started = false;
    setLoading(true);
    updatePlaying(before);
}

void MpvEngine::loadCurrent(std::optional<PlaybackDuration> startAt)
{
    // Used by open and by the direct retry. A start of zero or less is the beginning anyway and
    // adds no option.
    if (startAt && startAt->count() > 0)
        command(*m_api, m_handle, {"loadfile", m_url.toUtf8(), "replace", "start=" + secondsText(*startAt).toLatin1()});
    else
        command(*m_api, m_handle, {"loadfile", m_url.toUtf8(), "replace"});
}

void MpvEngine::start()
{
    if (waitForHandle([this] { start(); }))
        return;
    // After a file has ended, clearing the pause flag would play nothing, so the address is opened
    // again, from the position sought meanwhile if there is one.
    if (!m_fileActive && !m_url.isEmpty()) {
        open(m_url, true, m_resumeAt);
        return;
    }
    const bool before = playing();
    m_paused = false;
    setFlag("pause", false);
    updatePlaying(before);
}

void MpvEngine::pause()
{
    if (waitForHandle([this] { pause(); }))
        return;
    const bool before = playing();
    // Set at once rather than when mpv reports it; the later pause event brings the same value and
    // emits nothing.
    m_paused = true;
    setFlag("pause", true);
    updatePlaying(before);
}

void MpvEngine::seek(PlaybackDuration position)
{
    if (waitForHandle([this, position] { seek(position); }))
        return;
    // With no file open, the position is kept for the next start().
    if (!m_fileActive) {
        m_resumeAt = position;
        return;
    }
    // libmpv refuses a seek until the file has loaded.
    if (!m_started) {
        // Only the latest position is kept; it is sent when playback first starts.
        m_seekOnStart = position;
        return;
    }
    command(*m_api, m_handle, {"seek", secondsText(position).toLatin1(), "absolute"});
}

void MpvEngine::setVolume(double volume0to100)
{
    // Stored even when there is no handle yet, while the call itself waits for one.
    m_volume = volume0to100;
    if (!waitForHandle([this, volume0to100] { setVolume(volume0to100); }))
        m_api->setPropertyAsync(m_handle, 0, "volume", MPV_FORMAT_DOUBLE, &volume0to100);
}

void MpvEngine::setMuted(bool muted)
{
    m_muted = muted;
    if (!waitForHandle([this, muted] { setMuted(muted); }))
        setFlag("mute", muted);
}

void MpvEngine::setRate(double rate)
{
    // m_rate is left alone here; it changes, with rateChanged, when mpv reports the new speed.
    if (!waitForHandle([this, rate] { setRate(rate); }))
        m_api->setPropertyAsync(m_handle, 0, "speed", MPV_FORMAT_DOUBLE, &rate);
}

void MpvEngine::setProperty(const QString& name, const QString& value)
{
    if (waitForHandle([this, name, value] { setProperty(name, value); }))
        return;
    if (m_fixedOutput && name == QLatin1String("ao"))
        return;
    const QByteArray text = value.toUtf8();
    // For a string, mpv expects a pointer to the char pointer, not the text itself.
    const char* data = text.constData();
    m_api->setPropertyAsync(m_handle, 0, name.toUtf8().constData(), MPV_FORMAT_STRING, &data);
}

void MpvEngine::setFlag(const char* name, bool value)
{
    if (!m_handle)
        return;
    int flag = value ? 1 : 0;
    m_api->setPropertyAsync(m_handle, 0, name, MPV_FORMAT_FLAG, &flag);
}

void MpvEngine::handleEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_START_FILE: {
        const bool before = playing();
        m_fileActive = true;
        m_started = false;
        setCompleted(false);
        setLoading(true);
        updatePlaying(before);
        break;
    }
    case MPV_EVENT_PLAYBACK_RESTART: {
        const bool before = playing();
        // mpv sends this event when playback first starts and again after each seek.
        m_started = true;
        if (m_seekOnStart) {
            // Emptied as it is read: the seek causes another restart event, which would otherwise
            // send the same seek again without end.
            const PlaybackDuration target = *std::exchange(m_seekOnStart, std::nullopt);
            command(*m_api, m_handle, {"seek", secondsText(target).toLatin1(), "absolute"});
        }
        setLoading(false);
        updatePlaying(before);
        emit playbackRestarted();
        break;
    }
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        // A replaced file ends after its successor was asked for: only the
        // end of the current one counts.
        if (end->reason == MPV_END_FILE_REASON_REDIRECT || end->reason == MPV_END_FILE_REASON_STOP)
            break;
        // A proxy that cannot reach (or is) the server: once more, directly.
        if (end->reason == MPV_END_FILE_REASON_ERROR && m_viaProxy && end->error != MPV_ERROR_AO_INIT_FAILED) {
            // Cleared before the retry, so a second failure is handled as the real end. A failed
            // audio output never comes here, as the proxy has no part in it. The playing and
            // loading flags stay untouched, so no change is signalled in between.
            m_viaProxy = false;
            const char* none = "";
            m_api->setProperty(m_handle, "http-proxy", MPV_FORMAT_STRING, &none);
            loadCurrent(m_openedAt);
            break;
        }
        const bool before = playing();
        m_fileActive = false;
        m_started = false;
        setLoading(false);
        // Sent before completedChanged, so whoever hears of the completion already finds playback
        // stopped.
        updatePlaying(before);
        if (end->reason == MPV_END_FILE_REASON_EOF)
            setCompleted(true);
        if (end->reason == MPV_END_FILE_REASON_ERROR && end->error == MPV_ERROR_AO_INIT_FAILED)
            emit outputFailed();
        break;
    }
    case MPV_EVENT_LOG_MESSAGE: {
        const auto* message = static_cast<const mpv_event_log_message*>(event.data);
        // mpv's levels grow with verbosity, so this lets through errors and fatal messages.
        if (message->log_level <= MPV_LOG_LEVEL_ERROR)
            emit errorLogged(redactCredentials(QString::fromUtf8(message->text).trimmed()));
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE:
        handleProperty(event);
        break;
    default:
        break;
    }
}

void MpvEngine::handleProperty(const mpv_event& event)
{
    const auto* property = static_cast<const mpv_event_property*>(event.data);
    // mpv sends MPV_FORMAT_NONE when a property has no value, as with the duration when no file is
    // loaded; the last known value then stays.
    const bool has = property->format != MPV_FORMAT_NONE && property->data;
    const double number = has && property->format == MPV_FORMAT_DOUBLE ? *static_cast<double*>(property->data) : 0.0;
    const bool flag = has && property->format == MPV_FORMAT_FLAG && *static_cast<int*>(property->data) != 0;
    switch (event.reply_userdata) {
    case kPause: {
        if (!has)
            break;
        const bool before = playing();
        m_paused = flag;
        updatePlaying(before);
        break;
    }
    case kTimePos:
        if (has) {
            m_position = fromSeconds(number);
            emit positionChanged(m_position);
        }
        break;
    case kDuration:
        // Compared after conversion, so a difference too small for PlaybackDuration emits nothing.
        if (has && fromSeconds(number) != m_duration) {
            m_duration = fromSeconds(number);
            emit durationChanged(m_duration);
        }
        break;
    case kCacheTime:
        if (has)
            m_buffered = fromSeconds(number);
        break;
    case kSpeed:
        if (has && number != m_rate) {
            m_rate = number;
            emit rateChanged(m_rate);
        }
        break;
    case kVolume:
        if (has)
            m_volume = number;
        break;
    case kMute:
        if (has)
            m_muted = flag;
        break;
    case kPausedForCache:
        if (has && flag != m_pausedForCache) {
            // buffering() is compared before and after, because a changed flag need not change its
            // answer; setLoading does the same.
            const bool wasBuffering = buffering();
            m_pausedForCache = flag;
            if (buffering() != wasBuffering)
                emit bufferingChanged(buffering());
        }
        break;
    case kDeviceList:
        if (has && property->format == MPV_FORMAT_NODE) {
            m_devices = devicesOf(*static_cast<mpv_node*>(property->data));
            emit audioDevicesChanged(m_devices);
        }
        break;
    case kDevice:
        if (has && property->format == MPV_FORMAT_STRING) {
            m_device = QString::fromUtf8(*static_cast<char**>(property->data));
            emit audioDeviceChanged(m_device);
        }
        break;
    default:
        break;
    }
}

void MpvEngine::setLoading(bool loading)
{
    // open and the start event both ask for loading, and the second request changes nothing.
    if (loading == m_loading)
        return;
    const bool wasBuffering = buffering();
    m_loading = loading;
    if (buffering() != wasBuffering)
        emit bufferingChanged(buffering());
}

void MpvEngine::setCompleted(bool completed)
{
    if (completed == m_completed)
        return;
    m_completed = completed;
    emit completedChanged(completed);
}

// `before` must be read from playing() before the caller touches any flag, otherwise a change goes
// unnoticed.
void MpvEngine::updatePlaying(bool before)
{
    if (playing() != before)
        emit playingChanged(playing());
}

} // namespace vantelo
