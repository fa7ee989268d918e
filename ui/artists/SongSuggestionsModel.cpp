/*
 * Joins the suggestion holder's state with the play queue and fills two song lists from them.
 * show() rebuilds both lists and runs when the holder or the services change, while a queue event
 * takes the lighter markQueued() path, which keeps the rows. A tap comes back as a list object and
 * a row, which songAt() turns into a song for the holder to play or queue.
 */
#include "ui/artists/SongSuggestionsModel.h"

#include "library/covers/CoverRequests.h"
#include "library/home/SuggestionBloc.h"
#include "library/nowplaying/NowPlayingServices.h"
#include "playback/events/PlayerEventStream.h"
#include "playback/player/NowPlaying.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "ui/widgets/covers/CoverServices.h"

namespace vantelo {

SongSuggestionsModel::SongSuggestionsModel(QObject* parent) : QObject(parent) {}

QObject* SongSuggestionsModel::suggestions() const { return m_suggestions.get(); }

void SongSuggestionsModel::setSuggestions(QObject* holder)
{
    if (!m_suggestions.follow(holder, this, [this] { show(); }))
        return;
    show();
    emit suggestionsChanged();
}

void SongSuggestionsModel::setServices(NowPlayingServices* services)
{
    if (services == m_services)
        return;
    // The listener on the former services' queue goes first, or its events would go on refreshing
    // the marks.
    m_queueEvents.clear();
    m_services = services;
    if (m_services)
        m_queueEvents << queueEventsOf(m_services->nowPlaying().announcements())
                             .listen(this, [this](const QList<QueueSong>&) { markQueued(); });
    show();
    emit servicesChanged();
}

void SongSuggestionsModel::show()
{
    const ServerConfigPtr server = m_services ? currentServerRecord(m_services->servers()) : nullptr;
    // With no server known the similar section counts as shown, which matches the initial value of
    // m_similarShown.
    const bool similarShown = !server || server->serverType != MusicServerType::audioStation;
    if (similarShown != m_similarShown) {
        m_similarShown = similarShown;
        emit similarShownChanged();
    }
    const SuggestionState state = m_suggestions ? m_suggestions->state() : SuggestionState{};
    const auto coverOf = [this](const SongEntity& song) {
        return m_services ? coverVariant(songCoverRequestOf(song, m_services->servers())) : QVariant();
    };
    const auto isQueued = [this](const SongEntity& song) { return queued(song); };
    m_similar.show(suggestionSection(state.similarSongs, state.loading(), kSimilarShown), coverOf, isQueued);
    m_hot.show(suggestionSection(state.hotSongs, state.loading(), kHotShown), coverOf, isQueued);
}

void SongSuggestionsModel::markQueued()
{
    const auto isQueued = [this](const SongEntity& song) { return queued(song); };
    m_similar.markQueued(isQueued);
    m_hot.markQueued(isQueued);
}

bool SongSuggestionsModel::queued(const SongEntity& song) const
{
    // A negative position means the queue lacks the song; without services no song counts as
    // queued.
    return m_services && queuedPosition(m_services->nowPlaying().playQueueSongs(), RowKey(song.rowId)) >= 0;
}

const SongEntity* SongSuggestionsModel::songAt(QObject* section, int row) const
{
    // The cast gives null for a null or foreign object, which ends in no song. The pointer
    // returned leads into the list's own storage and holds only until its next show().
    const auto* list = qobject_cast<const SuggestionSongList*>(section);
    if (!m_suggestions || !list || row < 0 || row >= list->count())
        return nullptr;
    return &list->songs().at(row);
}

void SongSuggestionsModel::play(QObject* section, int row)
{
    if (const SongEntity* song = songAt(section, row))
        m_suggestions->playNow(*song);
}

void SongSuggestionsModel::playNext(QObject* section, int row)
{
    if (const SongEntity* song = songAt(section, row))
        m_suggestions->queueNext(*song);
}

} // namespace vantelo
