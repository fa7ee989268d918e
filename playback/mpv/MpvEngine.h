#pragma once

#include "playback/events/PlaybackEnums.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct mpv_handle;
struct mpv_event;

namespace vantelo {

struct MpvApi;

// One audio output as the engine lists it.
struct AudioDevice {
    QString name;
    QString description;
    bool operator==(const AudioDevice&) const = default;
};

// The listed record of the device named `name`; the bare name when the list
// does not hold it (yet).
AudioDevice currentAudioDevice(const QList<AudioDevice>& devices, const QString& name);

// The media engine: one libmpv handle driven from the main loop. Commands and
// property writes are asynchronous; the state read here comes from observed
// properties and events, which a wakeup callback drains on the main loop, so
// the loop is never blocked by the engine.
//
// The engine plays one media item at a time. `playing` means sound is being
// produced or about to be: not paused and the current file has started (a
// file that failed to open, or ended, is not playing). `buffering` runs from
// the start of a file to its first playback restart, and while the engine
// waits for its cache. `completed` turns true when a file ends at its end.
//
// An engine made with `Startup::Later` loads libmpv only when `startLater`
// is called (the application does once its first frame is on screen): until
// then the commands wait in order and run when the handle exists; the state
// read here stays that of an idle, paused engine.
class MpvEngine : public QObject {
    Q_OBJECT
public:
    enum class Startup { Now, Later };

    // `options` are set before the handle is initialised ("ao", "vo", ...),
    // after the defaults for a headless audio player.
    explicit MpvEngine(const std::vector<std::pair<QString, QString>>& options = {}, QObject* parent = nullptr);
    MpvEngine(const std::vector<std::pair<QString, QString>>& options, Startup startup, QObject* parent = nullptr);
    ~MpvEngine() override;

    // False once the engine could not be created; a deferred engine counts
    // as valid until its start fails.
    bool isValid() const { return m_handle != nullptr || m_deferred; }
    // The handle exists and commands run at once.
    bool isReady() const { return m_handle != nullptr; }
    // Loads libmpv on a worker thread and creates the handle on this
    // object's thread; `ready` follows. Does nothing unless deferred.
    void startLater();

    // Replaces the current media; starts it at once when `autoplay`, from
    // `startAt` when given. `headerFields` ("Name: value") go with every HTTP
    // request of this media and its reopenings (servers that want their
    // token as a header); the next open replaces them.
    void open(const QString& url, bool autoplay, std::optional<PlaybackDuration> startAt = std::nullopt,
              const QList<QByteArray>& headerFields = {});
    // Resumes; a media that ended or failed is opened again, at the position
    // a seek asked for meanwhile.
    void start();
    void pause();
    // A seek while the media still loads lands once it has loaded.
    void seek(PlaybackDuration position);
    void setVolume(double volume0to100);
    void setMuted(bool muted);
    void setRate(double rate);
    // The proxy rule (see proxyRuleFor) asked at every open: an http(s)
    // media on another machine goes through its proxy ("http-proxy", set per
    // file); files and loopback addresses never do. An open that fails
    // through the proxy is tried once more without it.
    void setProxyRule(std::function<QString()> rule) { m_proxyRule = std::move(rule); }
    // Any engine property by its text value ("ao", "audio-format", "replaygain", ...).
    // An engine created with an "ao" option (headless runs) keeps that output.
    void setProperty(const QString& name, const QString& value);

    bool playing() const { return !m_paused && m_started; }
    bool paused() const { return m_paused; }
    bool buffering() const { return m_loading || m_pausedForCache; }
    bool completed() const { return m_completed; }
    PlaybackDuration position() const { return m_position; }
    PlaybackDuration bufferedPosition() const { return m_buffered; }
    PlaybackDuration duration() const { return m_duration; }
    double rate() const { return m_rate; }
    double volume() const { return m_volume; }
    bool muted() const { return m_muted; }
    // The address of the media item, empty before the first open.
    const QString& mediaUrl() const { return m_url; }
    const QList<AudioDevice>& audioDevices() const { return m_devices; }
    // The name of the output device in use ("auto" while the engine chooses).
    const QString& audioDevice() const { return m_device; }

    mpv_handle* handle() const { return m_handle; }

signals:
    void playingChanged(bool playing);
    void positionChanged(vantelo::PlaybackDuration position);
    void durationChanged(vantelo::PlaybackDuration duration);
    void rateChanged(double rate);
    void bufferingChanged(bool buffering);
    void completedChanged(bool completed);
    // An error-level log line of the engine, trimmed and without credentials.
    void errorLogged(const QString& message);
    void audioDevicesChanged(const QList<vantelo::AudioDevice>& devices);
    void audioDeviceChanged(const QString& device);
    void playbackRestarted();
    // The media could not play because no audio output opened (no sound
    // device, or the chosen one is gone).
    void outputFailed();
    // A deferred engine has started (`isReady`) or failed to.
    void ready(bool started);

private:
    void createHandle(const std::vector<std::pair<QString, QString>>& options);
    void finishDeferredStart(const MpvApi* api);
    // Keeps `call` for the handle while a deferred start is pending; true
    // when there is no handle to run it on now.
    bool waitForHandle(std::function<void()> call);
    void scheduleDrain();
    void drainEvents();
    void handleEvent(const mpv_event& event);
    void handleProperty(const mpv_event& event);
    void setLoading(bool loading);
    void setCompleted(bool completed);
    void updatePlaying(bool before);
    void setFlag(const char* name, bool value);
    void loadCurrent(std::optional<PlaybackDuration> startAt);

    const MpvApi* m_api = nullptr;
    mpv_handle* m_handle = nullptr;
    bool m_deferred = false;
    bool m_libraryLoading = false;
    std::vector<std::pair<QString, QString>> m_options; // kept for a deferred start
    std::vector<std::function<void()>> m_waiting;
    bool m_fixedOutput = false;
    std::atomic<bool> m_drainScheduled{false};
    QString m_url;
    bool m_fileActive = false;
    bool m_paused = true;
    bool m_started = false;
    bool m_loading = false;
    bool m_pausedForCache = false;
    bool m_completed = false;
    std::optional<PlaybackDuration> m_resumeAt; // a seek while no file is active
    std::optional<PlaybackDuration> m_seekOnStart; // a seek while the file still loads
    PlaybackDuration m_position{0};
    PlaybackDuration m_buffered{0};
    PlaybackDuration m_duration{0};
    double m_rate = 1.0;
    double m_volume = 100.0;
    bool m_muted = false;
    QList<AudioDevice> m_devices;
    QString m_device = QStringLiteral("auto");
    std::function<QString()> m_proxyRule;
    // The current file was opened through the proxy and has not failed yet.
    bool m_viaProxy = false;
    std::optional<PlaybackDuration> m_openedAt;
};

} // namespace vantelo
