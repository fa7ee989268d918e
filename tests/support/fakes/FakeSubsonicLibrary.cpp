/*
 * Keeps a music library in plain lists and answers lookups by id, album and artist. The add
 * methods append items with derived dates, track numbers and sample audio, and generated() fills a
 * whole library through them. Const lookups of artists, albums and songs use a hash index of list
 * positions, which index() rebuilds once the lists no longer match what it recorded. Appending to
 * those lists runs in a fixed order: index(), append, add the new position, noteAppended().
 * Playlists and the non-const lookups are scanned from the front instead.
 */
#include "fakes/FakeSubsonicLibrary.h"

namespace vantelo::test {

namespace {

// Fixed start dates make the created times depend on list sizes or item numbers, not on the clock,
// so they are the same in every run.
const QDateTime kLibraryEpoch = QDateTime(QDate(2023, 1, 1), QTime(12, 0), Qt::UTC);
const QDateTime kNumberedEpoch = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);

template<typename Item>
Item* findById(QList<Item>& items, const QString& id)
{
    for (Item& item : items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

template<typename Item>
const Item* findById(const QList<Item>& items, const QString& id)
{
    for (const Item& item : items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

// The audio bytes of a song: one of 251 shared buffers, so a library of a
// million songs does not hold a million copies.
QByteArray sampleAudio(qsizetype variant)
{
    // Built once, on the first call; later calls return implicitly shared copies. A buffer is 4100
    // bytes: the four letters, then 4096 bytes of its own number. The variant must lie in 0 to
    // 250.
    static const QList<QByteArray> samples = [] {
        QList<QByteArray> made;
        for (int i = 0; i < 251; ++i)
            made << QByteArray("fLaC") + QByteArray(4096, char(i));
        return made;
    }();
    return samples.at(variant);
}

} // namespace

FakeSubsonicArtist& FakeSubsonicLibrary::addArtist(const QString& id, const QString& name)
{
    FakeSubsonicArtist artist;
    artist.id = id;
    artist.name = name;
    // Must run before the append: it takes in earlier changes to the lists, which noteAppended()
    // would otherwise record as already indexed.
    index();
    artists.append(artist);
    if (!m_index.artistAt.contains(id)) // the first item of an id wins
        m_index.artistAt.insert(id, artists.size() - 1);
    noteAppended();
    return artists.last();
}

FakeSubsonicAlbum& FakeSubsonicLibrary::addAlbum(const QString& id, const QString& name, const QString& artistId,
                                                 std::optional<int> year)
{
    FakeSubsonicAlbum album;
    album.id = id;
    album.name = name;
    album.artistId = artistId;
    album.year = year;
    // The size before the append sets the day: the first album gets 1 January 2023, the third 3
    // January.
    album.created = kLibraryEpoch.addDays(albums.size());
    // Were this called after the append, a rebuild would already contain the new album and the
    // line filing it under its artist would list it twice.
    index();
    albums.append(album);
    if (!m_index.albumAt.contains(id))
        m_index.albumAt.insert(id, albums.size() - 1);
    m_index.albumsOfArtist[artistId].append(albums.size() - 1);
    noteAppended();
    return albums.last();
}

FakeSubsonicSong& FakeSubsonicLibrary::addSong(const QString& id, const QString& title, const QString& albumId)
{
    FakeSubsonicSong song;
    song.id = id;
    song.title = title;
    song.albumId = albumId;
    // Counts the album's songs before this one joins them, so the first gets track 1.
    song.track = int(songsOfAlbum(albumId).size()) + 1;
    song.created = kLibraryEpoch.addSecs(60 * songs.size());
    // Buffers repeat after 251 songs: the 252nd gets the same audio as the first.
    song.audio = sampleAudio(songs.size() % 251);
    // as_const picks the indexed overload over the linear scan, which matters when many songs are
    // added. With an unknown album the song is still added, but gets no folder.
    if (const FakeSubsonicAlbum* owner = std::as_const(*this).album(albumId)) {
        const QString folderId = QStringLiteral("dir-") + owner->artistId;
        // Songs of one artist usually come together: their folder is the last one.
        if ((folders.isEmpty() || folders.last().id != folderId) && !findById(folders, folderId)) {
            const FakeSubsonicArtist* folderArtist = artist(owner->artistId);
            folders.append({folderId, folderArtist ? folderArtist->name : owner->artistId});
        }
        song.folderId = folderId;
    }
    return appendSong(song);
}

// Shared last step of addSong and addNumberedSong. A song with a repeated id is still listed under
// its album, though lookups by id keep finding the first. The returned reference holds until the
// song list next reallocates.
FakeSubsonicSong& FakeSubsonicLibrary::appendSong(const FakeSubsonicSong& song)
{
    index();
    songs.append(song);
    if (!m_index.songAt.contains(song.id))
        m_index.songAt.insert(song.id, songs.size() - 1);
    m_index.songsOfAlbum[song.albumId].append(songs.size() - 1);
    noteAppended();
    return songs.last();
}

FakeSubsonicPlaylist& FakeSubsonicLibrary::addPlaylist(const QString& id, const QString& name,
                                                       const QStringList& entries)
{
    FakeSubsonicPlaylist playlist;
    playlist.id = id;
    playlist.name = name;
    playlist.owner = QStringLiteral("admin");
    playlist.created = kLibraryEpoch.addDays(playlists.size());
    playlist.changed = playlist.created;
    playlist.entries = entries;
    // Playlists have no index to keep up to date, and the entry ids are stored without checking
    // that such songs exist.
    playlists.append(playlist);
    return playlists.last();
}

// Album and song numbers run on across artists instead of restarting. With 2 artists, 2 albums
// each and 3 songs per album, the second artist's first album is al3 from 2003, holding s7 to s9.
// Years cycle through 2000 to 2019.
FakeSubsonicLibrary FakeSubsonicLibrary::generated(int artistCount, int albumsPerArtist, int songsPerAlbum)
{
    FakeSubsonicLibrary library;
    int albumNumber = 0;
    int songNumber = 0;
    for (int a = 1; a <= artistCount; ++a) {
        const QString artistId = QStringLiteral("ar%1").arg(a);
        library.addArtist(artistId, QStringLiteral("Artist %1").arg(a, 3, 10, QLatin1Char('0')));
        for (int b = 0; b < albumsPerArtist; ++b) {
            const QString albumId = QStringLiteral("al%1").arg(++albumNumber);
            library.addAlbum(albumId, QStringLiteral("Album %1").arg(albumNumber, 4, 10, QLatin1Char('0')), artistId,
                             2000 + albumNumber % 20);
            for (int s = 0; s < songsPerAlbum; ++s) {
                ++songNumber;
                library.addSong(QStringLiteral("s%1").arg(songNumber),
                                QStringLiteral("Song %1").arg(songNumber, 5, 10, QLatin1Char('0')), albumId);
            }
        }
    }
    return library;
}

// Spreads songs over albums and artists by remainder, so both counts must be non-zero. Song 7 with
// 3 albums and 2 artists goes to al1 and ar1. Those items are not created here, and remainders
// start at 0, so the matching albums are al0 to al2.
FakeSubsonicSong& FakeSubsonicLibrary::addNumberedSong(int n, int albums, int artists)
{
    FakeSubsonicSong song;
    song.id = QStringLiteral("s%1").arg(n);
    song.title = QStringLiteral("Song %1").arg(n, 4, 10, QLatin1Char('0'));
    song.albumId = QStringLiteral("al%1").arg(n % albums);
    song.artistId = QStringLiteral("ar%1").arg(n % artists);
    song.path = QStringLiteral("Music/Artist %1/Album %2/%3.flac").arg(n % artists).arg(n % albums).arg(n);
    song.duration = 200;
    song.created = kNumberedEpoch.addSecs(qint64(n) * 60);
    song.audio = sampleAudio(songs.size() % 251);
    return appendSong(song);
}

FakeSubsonicAlbum& FakeSubsonicLibrary::addNumberedAlbum(int n)
{
    FakeSubsonicAlbum& album = addAlbum(QStringLiteral("al%1").arg(n), QStringLiteral("Album %1").arg(n), QString());
    // Replaces the date addAlbum derived from the list size. Editing it after the append is fine
    // because the index does not hold dates.
    album.created = kNumberedEpoch.addSecs(qint64(n) * 60);
    return album;
}

FakeSubsonicArtist& FakeSubsonicLibrary::addNumberedArtist(int n)
{
    return addArtist(QStringLiteral("ar%1").arg(n), QStringLiteral("Artist %1").arg(n));
}

// These give writable items. The index relies on id, albumId and artistId staying as they were
// when indexed; other fields can change freely.
FakeSubsonicArtist* FakeSubsonicLibrary::artist(const QString& id) { return findById(artists, id); }
FakeSubsonicAlbum* FakeSubsonicLibrary::album(const QString& id) { return findById(albums, id); }
FakeSubsonicSong* FakeSubsonicLibrary::song(const QString& id) { return findById(songs, id); }
FakeSubsonicPlaylist* FakeSubsonicLibrary::playlist(const QString& id) { return findById(playlists, id); }
namespace {

template<typename Item>
const Item* indexedItem(const QList<Item>& items, const QHash<QString, qsizetype>& at, const QString& id)
{
    // Positions are stored rather than pointers, so they stay right when an append moves the
    // list's storage.
    const auto found = at.constFind(id);
    return found == at.constEnd() ? nullptr : &items.at(*found);
}

template<typename Item>
void indexIds(const QList<Item>& items, QHash<QString, qsizetype>& at)
{
    at.clear();
    at.reserve(items.size());
    // The first item of an id wins, as a scan from the front would find it.
    for (qsizetype i = items.size() - 1; i >= 0; --i)
        at.insert(items.at(i).id, i);
}

} // namespace

const FakeSubsonicLibrary::Index& FakeSubsonicLibrary::index() const
{
    Index& ix = m_index;
    // Both address and size are compared: an append within spare capacity keeps the address, and a
    // replaced list may have the same size. The ids themselves are not compared.
    if (ix.artists == artists.constData() && ix.albums == albums.constData() && ix.songs == songs.constData()
        && ix.artistCount == artists.size() && ix.albumCount == albums.size() && ix.songCount == songs.size())
        return ix;
    ix.artists = artists.constData();
    ix.albums = albums.constData();
    ix.songs = songs.constData();
    ix.artistCount = artists.size();
    ix.albumCount = albums.size();
    ix.songCount = songs.size();
    indexIds(artists, ix.artistAt);
    indexIds(albums, ix.albumAt);
    indexIds(songs, ix.songAt);
    // Filled front to back, so the items of an album or artist come out in library order, not
    // sorted by track or year.
    ix.songsOfAlbum.clear();
    for (qsizetype i = 0; i < songs.size(); ++i)
        ix.songsOfAlbum[songs.at(i).albumId].append(i);
    ix.albumsOfArtist.clear();
    for (qsizetype i = 0; i < albums.size(); ++i)
        ix.albumsOfArtist[albums.at(i).artistId].append(i);
    return ix;
}

// Records the lists as indexed after an append. Without it the next lookup would see a new size
// and rebuild everything, once per added item.
void FakeSubsonicLibrary::noteAppended()
{
    m_index.artists = artists.constData();
    m_index.albums = albums.constData();
    m_index.songs = songs.constData();
    m_index.artistCount = artists.size();
    m_index.albumCount = albums.size();
    m_index.songCount = songs.size();
}

const FakeSubsonicArtist* FakeSubsonicLibrary::artist(const QString& id) const
{
    return indexedItem(artists, index().artistAt, id);
}
const FakeSubsonicAlbum* FakeSubsonicLibrary::album(const QString& id) const
{
    return indexedItem(albums, index().albumAt, id);
}
const FakeSubsonicSong* FakeSubsonicLibrary::song(const QString& id) const { return indexedItem(songs, index().songAt, id); }
const FakeSubsonicPlaylist* FakeSubsonicLibrary::playlist(const QString& id) const
{
    return findById(playlists, id);
}

QList<const FakeSubsonicSong*> FakeSubsonicLibrary::songsOfAlbum(const QString& albumId) const
{
    QList<const FakeSubsonicSong*> found;
    // value() gives an empty list for an unknown album and adds no key to the hash.
    for (qsizetype i : index().songsOfAlbum.value(albumId))
        found << &songs.at(i);
    return found;
}

QList<const FakeSubsonicAlbum*> FakeSubsonicLibrary::albumsOfArtist(const QString& artistId) const
{
    QList<const FakeSubsonicAlbum*> found;
    for (qsizetype i : index().albumsOfArtist.value(artistId))
        found << &albums.at(i);
    return found;
}

const FakeSubsonicArtist* FakeSubsonicLibrary::artistOfSong(const FakeSubsonicSong& song) const
{
    // The song's own artist id takes precedence, and if it is unknown the result is null, without
    // trying the album's artist.
    if (!song.artistId.isEmpty())
        return artist(song.artistId);
    const FakeSubsonicAlbum* owner = album(song.albumId);
    return owner ? artist(owner->artistId) : nullptr;
}

qint64 FakeSubsonicLibrary::albumPlayCount(const QString& albumId) const
{
    qint64 total = 0;
    for (const FakeSubsonicSong* song : songsOfAlbum(albumId))
        total += song->playCount;
    return total;
}

QStringList FakeSubsonicLibrary::playlistEntries(const QString& playlistId) const
{
    // An unknown playlist and one without entries both give an empty list.
    const FakeSubsonicPlaylist* found = playlist(playlistId);
    return found ? found->entries : QStringList();
}

} // namespace vantelo::test
