/*
 * Collects id-to-name pairs from songs, albums and artists into two hashes that only grow, and
 * answers lookups from them. A later record with the same id replaces the name, and an id not yet
 * noted gives none.
 */
#include "server/audio_station/AudioStationNames.h"

namespace vantelo {

namespace {

void noteNamesWithIds(QHash<QString, QString>& book, const QStringList& names, const QStringList& ids)
{
    // Names and ids pair up by position; the shorter list sets the end, so three names with two
    // ids store two pairs.
    for (qsizetype i = 0; i < names.size() && i < ids.size(); ++i)
        book.insert(ids.at(i), names.at(i));
}

std::optional<QString> nameIn(const QHash<QString, QString>& book, const QString& id)
{
    const auto found = book.constFind(id);
    if (found == book.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace

void AudioStationNames::note(const QList<Song>& songs)
{
    for (const Song& song : songs) {
        // A song without an album name must not blank a name already noted for that id.
        if (!song.album.isEmpty())
            m_albums.insert(song.albumId, song.album);
        noteNamesWithIds(m_artists, song.artists, song.artistIds);
        noteNamesWithIds(m_artists, song.albumArtists, song.albumArtistIds);
    }
}

void AudioStationNames::note(const QList<Album>& albums)
{
    for (const Album& album : albums)
        m_albums.insert(album.id, album.title);
}

void AudioStationNames::note(const QList<Artist>& artists)
{
    for (const Artist& artist : artists)
        m_artists.insert(artist.itemId, artist.name);
}

std::optional<QString> AudioStationNames::albumName(const QString& albumId) const { return nameIn(m_albums, albumId); }

std::optional<QString> AudioStationNames::artistName(const QString& artistId) const
{
    return nameIn(m_artists, artistId);
}

} // namespace vantelo
