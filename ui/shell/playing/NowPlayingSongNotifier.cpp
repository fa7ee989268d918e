/*
 * Keeps a copy of the playing song and of the sound devices, fed by the player's song events and
 * the application bus. Each song passes through onSong(), which updates the separately signalled
 * values first and announces a change of song last.
 */
#include "ui/shell/playing/NowPlayingSongNotifier.h"

#include "core/bus/AppEventBus.h"
#include "playback/events/PlayerEventStream.h"

namespace vantelo {

namespace {

// Stores `value` and tells `signal`'s listeners, only when it differs.
template<typename T, typename Signal>
void mirror(NowPlayingSongNotifier* notifier, T& stored, T value, Signal signal)
{
    if (stored == value)
        return;
    // Stored before the signal, so a listener that reads the value back gets the new one.
    stored = std::move(value);
    emit(notifier->*signal)();
}

} // namespace

void NowPlayingSongNotifier::attach(const PlayerEventStream& playerEvents, const QueueSong* current, AppEventBus& bus)
{
    // Events report only later songs, so the current one is put in by hand.
    onSong(current ? std::optional<QueueSong>(*current) : std::nullopt);
    audioInfoEvents(playerEvents).listen(this, [this](const std::optional<QueueSong>& song) { onSong(song); });
    bus.eventsOfType<AudioDevice>().listen(this, [this](const AudioDevice& device) {
        m_audioDevice = device;
        emit changed();
    });
    bus.eventsOfType<QList<AudioDevice>>().listen(this, [this](const QList<AudioDevice>& devices) {
        m_audioDevices = devices;
        emit changed();
    });
}

void NowPlayingSongNotifier::onSong(const std::optional<QueueSong>& song)
{
    const auto idOf = [](const std::optional<QueueSong>& s) { return s ? std::optional(s->rowId) : std::nullopt; };
    // Compared before m_song is overwritten, or the ids would always match. Starring the playing
    // song keeps its row id, so only currentStarredChanged fires; two empty songs also count as
    // the same.
    const bool sameSong = idOf(song) == idOf(m_song);
    m_song = song;
    mirror(this, m_starred, song && song->starred, &NowPlayingSongNotifier::currentStarredChanged);
    mirror(this, m_cover, song ? song->coverImagePath : std::nullopt, &NowPlayingSongNotifier::currentCoverChanged);
    mirror(this, m_localFile, song ? song->cachedFilePath : std::nullopt,
           &NowPlayingSongNotifier::currentLocalFileChanged);
    mirror(this, m_lyricPair, song ? song->lyricPair : std::nullopt, &NowPlayingSongNotifier::currentLyricPairChanged);
    if (!sameSong)
        emit changed();
}

QString NowPlayingSongNotifier::audioDeviceName() const
{
    if (!m_audioDevice)
        return {};
    // A device without a description is shown by its name.
    return m_audioDevice->description.isEmpty() ? m_audioDevice->name : m_audioDevice->description;
}

QStringList NowPlayingSongNotifier::audioDeviceNames() const
{
    QStringList names;
    for (const AudioDevice& device : m_audioDevices.value_or(QList<AudioDevice>{}))
        names << (device.description.isEmpty() ? device.name : device.description);
    return names;
}

} // namespace vantelo
