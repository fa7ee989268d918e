/*
 * Holds one section's songs with a cover and a queued mark for each, in three lists that share the
 * row number. suggestionSection() cuts the source list down, show() replaces all three lists
 * inside one model reset, and markQueued() later touches the marks alone. data() therefore reads
 * stored values and calls neither callback.
 */
#include "ui/artists/SuggestionSongList.h"

namespace vantelo {

SuggestionSection suggestionSection(const QList<SongEntity>& songs, bool loading, qsizetype limit)
{
    if (songs.isEmpty())
        return {{}, loading};
    // first() needs a count within the list, hence the minimum: with a limit of 3, 12 songs give 3
    // and 2 songs give 2.
    return {songs.first(std::min(limit, songs.size())), false};
}

QString suggestionSubtitle(const SongEntity& song)
{
    return song.artists.join(QLatin1Char('/')) + QStringLiteral(" - ") + song.album;
}

void SuggestionSongList::show(SuggestionSection section, const CoverOf& coverOf, const Queued& queued)
{
    beginResetModel();
    m_songs = std::move(section.songs);
    m_loading = section.loading;
    m_covers.clear();
    m_queued.clear();
    for (const SongEntity& song : m_songs) {
        m_covers.append(coverOf(song));
        m_queued.append(queued(song));
    }
    endResetModel();
    emit changed();
}

void SuggestionSongList::markQueued(const Queued& queued)
{
    for (qsizetype row = 0; row < m_songs.size(); ++row) {
        const bool now = queued(m_songs.at(row));
        if (now == m_queued.at(row))
            continue;
        // Stored before the signal, since views call data() from their dataChanged handler. Count
        // and loading are untouched, so changed() stays silent.
        m_queued[row] = now;
        const QModelIndex at = index(int(row));
        emit dataChanged(at, at, {QueuedRole});
    }
}

int SuggestionSongList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant SuggestionSongList::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SongEntity& song = m_songs.at(index.row());
    switch (role) {
    case TitleRole:
        return song.title;
    case SubtitleRole:
        return suggestionSubtitle(song);
    case CoverRole:
        return m_covers.at(index.row());
    case QueuedRole:
        return m_queued.at(index.row());
    default:
        return {};
    }
}

QHash<int, QByteArray> SuggestionSongList::roleNames() const
{
    return {{TitleRole, "title"}, {SubtitleRole, "subtitle"}, {CoverRole, "cover"}, {QueuedRole, "queued"}};
}

} // namespace vantelo
