/*
 * Mirrors the play queue for the queue panel. Queue, song and duration events each lead to
 * reload(), which copies songs, current index and play mode in one model reset, so that rows and
 * properties agree. The playing flag is tracked apart from this and has its own signal. Row
 * actions do not touch the copy: they start work on the services, and the list changes when the
 * events come back.
 */
#include "ui/nowplaying/PlayQueueModel.h"

#include "core/async/StartLogged.h"
#include "core/settings/ThemeSettings.h"
#include "core/text/PlayModeLabel.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/player/NowPlaying.h"

#include <cmath>

namespace vantelo {

double queueScrollOffset(int count, int currentIndex, double rowHeight, double viewportHeight, double bottomInset)
{
    // An index of -1 means no current row and gives 0. A row height of 0 must not reach the
    // division below.
    if (count <= 0 || currentIndex < 0 || rowHeight <= 0 || viewportHeight <= 0)
        return 0;
    const double rowsVisible = std::ceil(viewportHeight / rowHeight);
    double offset = currentIndex * rowHeight;
    if (count - currentIndex < rowsVisible)
        offset = offset - (rowsVisible - 1) * rowHeight + bottomInset;
    // A queue shorter than the view has nothing to scroll: it stays at the top.
    const double maximum = std::max(0.0, count * rowHeight + bottomInset - viewportHeight);
    return std::clamp(offset, 0.0, maximum);
}

PlayQueueModel::PlayQueueModel(QObject* parent) : QAbstractListModel(parent) {}

void PlayQueueModel::setServices(NowPlayingServices* services)
{
    if (services == m_services)
        return;
    m_connections.clear();
    m_services = services;
    // Covers null services and a missing player; otherwise the starting value is read from the
    // player, without waiting for a playing event.
    m_playing = false;
    if (services) {
        const NowPlaying& controller = services->nowPlaying();
        const PlayerBackend* backend = controller.playerForType();
        m_playing = backend && backend->isPlaying();
        m_connections << queueEventsOf(controller.announcements()).listen(this, [this](const QList<QueueSong>&) { reload(); });
        m_connections << audioInfoEvents(services->playerEvents()).listen(this, [this](const std::optional<QueueSong>&) {
            reload();
        });
        m_connections << durationEvents(services->playerEvents()).listen(this, [this](const PlaybackDuration&) {
            reload();
        });
        m_connections << playingEvents(services->playerEvents()).listen(this, [this](const bool& playing) {
            // Repeated reports of the same state are dropped, so bindings are not evaluated again
            // for nothing.
            if (playing == m_playing)
                return;
            m_playing = playing;
            emit playingChanged();
        });
    }
    reload();
    emit playingChanged();
    emit servicesChanged();
}

void PlayQueueModel::reload()
{
    const PlayQueue* queue = m_services ? m_services->nowPlaying().queue() : nullptr;
    beginResetModel();
    m_songs = queue ? queue->queueSongsInPlayOrder() : QList<QueueSong>();
    // -1 matches no row, so none is marked as current.
    m_currentIndex = queue && queue->currentIndex() ? *queue->currentIndex() : -1;
    m_playMode = queue ? queue->playMode : PlayMode::all;
    endResetModel();
    // Sent after the reset has ended, so bindings on the count, index and play mode read the
    // finished state.
    emit queueChanged();
}

// The qualifier is needed: inside the class the plain name finds this method, which hides the free
// function.
QString PlayQueueModel::playModeLabel() const { return vantelo::playModeLabel(m_playMode); }

QString PlayQueueModel::playModeIcon() const { return playModeIconName(m_playMode); }

bool PlayQueueModel::powerSave() const
{
    // Settings that are absent or not loaded count as power save off.
    SectionHolder<ThemeSettings>* theme = loadedSection<ThemeSettings>(m_settings);
    return theme && theme->get().powerSaveMode;
}

void PlayQueueModel::setSettings(ScreenSettings* settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    emit settingsChanged();
}

int PlayQueueModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant PlayQueueModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const QueueSong& song = m_songs[index.row()];
    switch (role) {
    case TitleRole: return song.title;
    // An artist of nothing but spaces is returned as an empty string, so the view has one case to
    // test.
    case ArtistRole: return song.artist.trimmed().isEmpty() ? QString() : song.artist;
    case CurrentRole: return index.row() == m_currentIndex;
    case MarkedRole: return song.localFile;
    default: return {};
    }
}

QHash<int, QByteArray> PlayQueueModel::roleNames() const
{
    return {{TitleRole, "title"}, {ArtistRole, "artist"}, {CurrentRole, "current"}, {MarkedRole, "marked"}};
}

void PlayQueueModel::activate(int row)
{
    // Started without waiting for the result. The row is passed on unchanged as the queue
    // position, with no range check here.
    if (m_services)
        startLogged(m_services->playQueuePosition(row), "playQueuePosition");
}

void PlayQueueModel::remove(int row)
{
    if (m_services)
        startLogged(m_services->removeQueuePosition(row), "removeQueuePosition");
}

void PlayQueueModel::switchPlayMode()
{
    if (m_services)
        startLogged(m_services->switchPlayMode(), "switchPlayMode");
}

double PlayQueueModel::scrollOffset(double rowHeight, double viewportHeight, double bottomInset) const
{
    // Uses the copied count and index, so the result fits the rows the view holds now.
    return queueScrollOffset(count(), m_currentIndex, rowHeight, viewportHeight, bottomInset);
}

} // namespace vantelo
