/*
 * Rebuilds the row's cards from the similar songs of the holder it follows, and plays a row by
 * looking it up in that holder's list.
 */
#include "ui/home/TvSimilarSongsModel.h"

#include "library/home/SuggestionBloc.h"

namespace vantelo {

QObject* TvSimilarSongsModel::suggestions() const { return m_suggestions.get(); }

void TvSimilarSongsModel::setSuggestions(QObject* holder)
{
    if (!m_suggestions.follow(holder, this, [this] { show(); }))
        return;
    show();
    emit suggestionsChanged();
}

void TvSimilarSongsModel::show()
{
    const QList<SongEntity> similar = m_suggestions ? m_suggestions->state().similarSongs : QList<SongEntity>{};
    QList<HomeCard> cards;
    for (const SongEntity& song : similar)
        cards.append(HomeCard{song.title, song.artists.join(QLatin1Char('/')), 0, {}});
    m_songs.setCards(std::move(cards));
    // An empty list keeps the old key, so a list that comes back with the same first song gives no
    // signal.
    if (!similar.isEmpty() && similar.first().rowId != m_listKey) {
        m_listKey = similar.first().rowId;
        emit listKeyChanged();
    }
}

void TvSimilarSongsModel::play(int row)
{
    // Checked against the holder's current list, not the cards, as the song is read from there.
    if (!m_suggestions || row < 0 || row >= m_suggestions->state().similarSongs.size())
        return;
    m_suggestions->playNow(m_suggestions->state().similarSongs.at(row));
}

} // namespace vantelo
