#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vantelo::test {

// The library every fake server serves (over HTTP in each kind's protocol,
// or in process as FakeLibraryServerApi), built by each test. Albums belong to
// one artist, songs to one album and to its artist unless they name their own
// (as on a compilation); songs sit in folders for the folder index.

struct FakeSubsonicArtist {
    QString id;
    QString name;
    QString biography;
    QStringList similarArtistIds;
    std::optional<QDateTime> starred;
    int userRating = 0;
};

struct FakeSubsonicAlbum {
    QString id;
    QString name;
    QString artistId;
    std::optional<int> year;
    QString genre;
    QDateTime created;
    std::optional<QDateTime> starred;
    int userRating = 0;
};

struct FakeSubsonicSong {
    QString id;
    QString title;
    QString albumId;
    QString artistId; // the song's own artist; empty: the album's
    QString folderId;
    QString path;     // as a Subsonic server reports it; empty: the id and suffix
    int track = 1;
    int discNumber = 1;
    int duration = 180;
    int bitRate = 320;
    QString suffix = QStringLiteral("flac");
    QString contentType = QStringLiteral("audio/flac");
    QByteArray audio; // what the stream address serves
    QString lyrics;   // plain lyrics text; empty when the song has none
    QDateTime created;
    qint64 playCount = 0;
    std::optional<QDateTime> played;
    std::optional<QDateTime> starred;
    int userRating = 0;

    QString subsonicPath() const { return path.isEmpty() ? id + u'.' + suffix : path; }
};

struct FakeSubsonicPlaylist {
    QString id;
    QString name;
    QString comment;
    QString owner;
    bool isPublic = false;
    QDateTime created;
    QDateTime changed;
    QStringList entries; // song ids in playlist order; a song may appear twice
};

struct FakeSubsonicFolder {
    QString id;
    QString name;
};

class FakeSubsonicLibrary {
public:
    QList<FakeSubsonicArtist> artists;
    QList<FakeSubsonicAlbum> albums;
    QList<FakeSubsonicSong> songs;
    QList<FakeSubsonicPlaylist> playlists;
    QList<FakeSubsonicFolder> folders;
    // Whether a library scan is running, as the scan status reports it.
    bool scanning = false;

    FakeSubsonicArtist& addArtist(const QString& id, const QString& name);
    FakeSubsonicAlbum& addAlbum(const QString& id, const QString& name, const QString& artistId,
                                std::optional<int> year = std::nullopt);
    // The song's folder is the album's artist's folder, made on first use.
    FakeSubsonicSong& addSong(const QString& id, const QString& title, const QString& albumId);
    FakeSubsonicPlaylist& addPlaylist(const QString& id, const QString& name, const QStringList& entries);

    // A library of `artistCount` artists ("ar1" ...), each with
    // `albumsPerArtist` albums ("al1" ...) of `songsPerAlbum` songs ("s1" ...),
    // numbered across the whole library, created on successive days.
    static FakeSubsonicLibrary generated(int artistCount, int albumsPerArtist, int songsPerAlbum);

    // Numbered items, added in any order: the song "s<n>", created n minutes
    // after a fixed start, in album "al<n % albums>" by its own artist
    // "ar<n % artists>", filed as "Music/Artist <a>/Album <b>/<n>.flac"; the
    // album "al<n>" (without an artist) and the artist "ar<n>", each named
    // after its number and the album created n minutes after that start.
    FakeSubsonicSong& addNumberedSong(int n, int albums = 3, int artists = 2);
    FakeSubsonicAlbum& addNumberedAlbum(int n);
    FakeSubsonicArtist& addNumberedArtist(int n);

    FakeSubsonicArtist* artist(const QString& id);
    FakeSubsonicAlbum* album(const QString& id);
    FakeSubsonicSong* song(const QString& id);
    FakeSubsonicPlaylist* playlist(const QString& id);
    const FakeSubsonicArtist* artist(const QString& id) const;
    const FakeSubsonicAlbum* album(const QString& id) const;
    const FakeSubsonicSong* song(const QString& id) const;
    const FakeSubsonicPlaylist* playlist(const QString& id) const;

    QList<const FakeSubsonicSong*> songsOfAlbum(const QString& albumId) const;
    QList<const FakeSubsonicAlbum*> albumsOfArtist(const QString& artistId) const;
    // The artist of a song: its own, or else its album's.
    const FakeSubsonicArtist* artistOfSong(const FakeSubsonicSong& song) const;
    // Total play count of an album's songs.
    qint64 albumPlayCount(const QString& albumId) const;

    // The song ids of a playlist in order; empty for an unknown playlist.
    QStringList playlistEntries(const QString& playlistId) const;

private:
    // Lookups by id, the songs of each album and the albums of each artist,
    // so a large library answers
    // its pages without scanning every song per item. Rebuilt when the lists
    // were added to, removed from or moved; the server fake edits items in
    // place only in fields that are not indexed.
    struct Index {
        const void* artists = nullptr;
        const void* albums = nullptr;
        const void* songs = nullptr;
        qsizetype artistCount = -1;
        qsizetype albumCount = -1;
        qsizetype songCount = -1;
        QHash<QString, qsizetype> artistAt;
        QHash<QString, qsizetype> albumAt;
        QHash<QString, qsizetype> songAt;
        QHash<QString, QList<qsizetype>> songsOfAlbum;
        QHash<QString, QList<qsizetype>> albumsOfArtist;
    };
    const Index& index() const;
    FakeSubsonicSong& appendSong(const FakeSubsonicSong& song);
    // After an add appended to a list the index was current for: the add
    // indexed the new item itself, so only the list positions move on.
    void noteAppended();
    mutable Index m_index;
};

} // namespace vantelo::test
