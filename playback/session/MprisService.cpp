/*
 * Puts the media session on D-Bus and keeps its listeners up to date. Changes of state, song and
 * volume arrive as Qt signals and end in announceChanges, which compares a fresh property map with
 * the last one announced and sends only the difference. Position is left out of that map: it is
 * extrapolated from the last published state and the monotonic clock, and jumps in it are reported
 * with Seeked. Nothing is sent before registerOn has succeeded.
 */
#include "playback/session/MprisService.h"

#include "core/logging/Log.h"
#include "playback/player/PlayerController.h"
#include "playback/session/MediaSessionHandler.h"
#include "playback/session/MprisAdaptors.h"
#include "playback/volume/VolumeBloc.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QUrl>

namespace vantelo {

namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;

const QString kBaseServiceName = QStringLiteral("org.mpris.MediaPlayer2.vantelo");
// How far a published position may lie from the predicted one before it counts as a seek; smaller
// gaps pass as timing drift.
constexpr microseconds kJumpTolerance{std::chrono::seconds(1)};

// Where a published state says playback is at `at` on the monotonic clock.
microseconds extrapolated(const MediaPlaybackState& state, Clock::Duration publishedAt, Clock::Duration at,
                          microseconds length)
{
    // Published at 30 s with speed 1.5, the position 4 s later is 30 + 4 * 1.5 = 36 s. Paused or
    // idle, it stays at 30 s.
    microseconds position = state.updatePosition;
    if (state.playing && state.processingState != MediaProcessingState::idle)
        position += duration_cast<microseconds>((at - publishedAt) * state.speed);
    // A length of 0 means no upper limit, since capping at it would pin the position to the start.
    if (length > microseconds(0))
        position = std::min(position, length);
    return std::max(position, microseconds(0));
}

} // namespace

MprisService::MprisService(MediaSessionHandler& handler, PlayerController& controller, const VolumeBloc* volume,
                           std::function<void()> raise, QObject* parent)
    : QObject(parent), m_handler(handler), m_controller(controller), m_volume(volume), m_raise(std::move(raise))
{
    // Needs no pointer kept, as the service is its parent. Both adaptors must exist before
    // registerOn, which exports the adaptors attached to this object.
    new MprisRootAdaptor(*this);
    m_player = new PlayerAdaptor(*this);
    // Gives the first state change something to be compared with. m_lastItemId stays empty, so the
    // first change that has an item is not taken for a jump.
    m_lastState = m_handler.playbackState();
    m_publishedAt = Clock::instance().monotonic();
    connect(&m_handler, &MediaSessionHandler::playbackStateChanged, this, &MprisService::onStateChanged);
    connect(&m_handler, &MediaSessionHandler::mediaItemChanged, this, &MprisService::announceChanges);
    if (m_volume)
        connect(m_volume, &BlocBase::stateChanged, this, &MprisService::announceChanges);
}

MprisService::~MprisService()
{
    // A failed registerOn leaves neither name nor object behind, so there is nothing to undo.
    if (!m_registered)
        return;
    m_connection.unregisterObject(QString::fromLatin1(kObjectPath));
    m_connection.unregisterService(m_serviceName);
}

bool MprisService::registerOn(QDBusConnection connection)
{
    m_connection = connection;
    if (!m_connection.isConnected()) {
        logWarning(QStringLiteral("[mpris] no session bus: the system media controls are off"));
        return false;
    }
    QString name = kBaseServiceName;
    if (!m_connection.registerService(name)) {
        // A bus name has one owner at a time, so a further running process takes its own: process
        // 4321 becomes "org.mpris.MediaPlayer2.vantelo.instance4321".
        name = kBaseServiceName + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
        if (!m_connection.registerService(name)) {
            logWarning(QStringLiteral("[mpris] the bus refused the name: ") + m_connection.lastError().message());
            return false;
        }
    }
    if (!m_connection.registerObject(QString::fromLatin1(kObjectPath), this, QDBusConnection::ExportAdaptors)) {
        // The name is given back, or clients would find a player on the bus with no object behind
        // it.
        m_connection.unregisterService(name);
        logWarning(QStringLiteral("[mpris] the player object could not be exported"));
        return false;
    }
    m_serviceName = name;
    m_registered = true;
    // The starting values are only the baseline for later comparisons and are not announced;
    // clients read them for themselves.
    m_announced = playerProperties();
    return true;
}

bool MprisService::hasBackend() const { return m_controller.playerForType() != nullptr; }

void MprisService::raise() const
{
    if (m_raise)
        m_raise();
}

QString MprisService::trackId() const
{
    const std::optional<MediaItem>& item = m_handler.mediaItem();
    if (!item)
        return QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
    // An object path allows only letters, digits and underscores between its slashes, so the id is
    // written in hex: "a-1" becomes "612d31".
    return QStringLiteral("/org/vantelo/track/") + QString::fromLatin1(item->id.toUtf8().toHex());
}

qint64 MprisService::lengthMicroseconds() const
{
    const std::optional<MediaItem>& item = m_handler.mediaItem();
    // Without an item the length is 0, which extrapolated() and PlayerAdaptor::Seek take as no
    // upper limit.
    return item ? qint64(item->duration.count()) : 0;
}

qint64 MprisService::positionMicroseconds() const
{
    // The handler's state and m_publishedAt belong together: onStateChanged renews the time at
    // each publication, and a stale time would push the position too far ahead.
    return extrapolated(m_handler.playbackState(), m_publishedAt, Clock::instance().monotonic(),
                        microseconds(lengthMicroseconds()))
        .count();
}

double MprisService::volume() const { return m_volume ? m_volume->fields().activeVolume() : 1.0; }

QVariantMap MprisService::metadata() const
{
    const std::optional<MediaItem>& item = m_handler.mediaItem();
    if (!item)
        return {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId()))}};
    QVariantMap map{
        {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId()))},
        {QStringLiteral("mpris:length"), QVariant::fromValue(qlonglong(item->duration.count()))},
        {QStringLiteral("xesam:title"), item->title},
        {QStringLiteral("xesam:album"), item->album},
        {QStringLiteral("xesam:artist"), QStringList{item->artist}},
        {QStringLiteral("vantelo:itemId"), item->extras.value(QStringLiteral("itemId")).toString()},
        {QStringLiteral("vantelo:starred"), item->extras.value(QStringLiteral("starred")).toInt()},
    };
    // A missing extra gives a null QVariant, and the key is then left out rather than sent empty.
    const QVariant lyrics = item->extras.value(QStringLiteral("current_lyrics"));
    if (!lyrics.isNull())
        map.insert(QStringLiteral("vantelo:currentLyrics"), lyrics.toString());
    // Only the cached copy: a server's cover address carries its credentials
    // to every process on the bus.
    const QueueSong* song = m_controller.currentSong();
    // The item and the controller's song come from different objects and may differ, so the ids
    // are compared to keep one song's cover off another. The file must also exist on disk.
    if (song && song->rowId.text() == item->id && song->coverImagePath && QFileInfo(*song->coverImagePath).isFile())
        map.insert(QStringLiteral("mpris:artUrl"), QUrl::fromLocalFile(*song->coverImagePath).toString());
    return map;
}

QVariantMap MprisService::playerProperties() const
{
    // Position is missing on purpose: it moves all the time and would make every comparison in
    // announceChanges find a change.
    return {
        {QStringLiteral("PlaybackStatus"), m_player->playbackStatus()},
        {QStringLiteral("LoopStatus"), m_player->loopStatus()},
        {QStringLiteral("Rate"), m_player->rate()},
        {QStringLiteral("Shuffle"), m_player->shuffle()},
        {QStringLiteral("Metadata"), metadata()},
        {QStringLiteral("Volume"), volume()},
        {QStringLiteral("MinimumRate"), m_player->minimumRate()},
        {QStringLiteral("MaximumRate"), m_player->maximumRate()},
        {QStringLiteral("CanGoNext"), m_player->canGoNext()},
        {QStringLiteral("CanGoPrevious"), m_player->canGoPrevious()},
        {QStringLiteral("CanPlay"), m_player->canPlay()},
        {QStringLiteral("CanPause"), m_player->canPause()},
        {QStringLiteral("CanSeek"), m_player->canSeek()},
        {QStringLiteral("CanControl"), m_player->canControl()},
    };
}

void MprisService::onStateChanged()
{
    const Clock::Duration now = Clock::instance().monotonic();
    const MediaPlaybackState& state = m_handler.playbackState();
    const std::optional<MediaItem>& item = m_handler.mediaItem();
    const std::optional<QString> itemId = item ? std::optional<QString>(item->id) : std::nullopt;
    // Worked out from the previous state and time, so it has to come before both are overwritten
    // below.
    const microseconds expected =
        extrapolated(m_lastState, m_publishedAt, now, microseconds(lengthMicroseconds()));
    // Only the same item can jump, as a new song starts at a position of its own. Published at 30
    // s with speed 1, the expected position 10 s later is 40 s: a report of 40.4 s is normal, one
    // of 55 s is a jump.
    const bool jumped = itemId == m_lastItemId && itemId
                        && std::chrono::abs(state.updatePosition - expected) > kJumpTolerance;
    m_lastState = state;
    m_lastItemId = itemId;
    m_publishedAt = now;
    // Emitted after the new time is stored, because the announced position is extrapolated from
    // it. A requested seek is announced even when it moved less than the tolerance.
    if (jumped || m_announceSeek)
        emitSeeked();
    announceChanges();
}

void MprisService::publishSeek()
{
    // Set before publishing: if onStateChanged runs during the call, it sends Seeked and clears
    // the flag, so the check below does not send it twice.
    m_announceSeek = true;
    m_handler.publishPlaybackState();
    // An unchanged state is not published again.
    if (m_announceSeek)
        emitSeeked();
}

void MprisService::emitSeeked()
{
    // Cleared even when not registered, so an earlier seek is not announced after a later
    // registration.
    m_announceSeek = false;
    if (m_registered)
        emit m_player->Seeked(positionMicroseconds());
}

void MprisService::announceChanges()
{
    if (!m_registered)
        return;
    const QVariantMap now = playerProperties();
    QVariantMap changed;
    // A key missing from the old map gives an invalid QVariant and so counts as changed. Metadata
    // is compared and sent as one value, so a new lyric line sends the whole map again.
    for (auto it = now.begin(); it != now.end(); ++it)
        if (m_announced.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    m_announced = now;
    if (changed.isEmpty())
        return;
    // Built by hand because Qt does not send PropertiesChanged for adaptor properties on its own.
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kObjectPath),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The arguments must come in this order: interface, changed values, invalidated names. The
    // last list is empty because each change carries its new value.
    signal << QString::fromLatin1(kPlayerInterface) << changed << QStringList();
    m_connection.send(signal);
}

} // namespace vantelo
