#pragma once

#include "core/async/Lifetime.h"
#include "core/async/WeakRef.h"
#include "model/records/Album.h"
#include "model/records/Artist.h"
#include "model/records/Song.h"
#include "server/records/PlexMatch.h"
#include "store/db/LibraryDatabase.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

namespace vantelo {

class AppEventBus;
class ServerRegistry;

// The loaders of the artist, similar-artists and genre pages. Each model
// announces what it filled with `changed`; none resumes after it is gone.
// The registry and the database outlive the models.

// The artist page: counts the artist's songs and albums when they are not
// known, fetches its biography and the server's metadata agents ("Auto
// Match", Plex only) without waiting for them, and outside direct mode reads
// all its songs to tell whether the "Duplicate Song Detection" and
// "Unorganized Songs Detection" entries apply.
class ArtistPageModel : public QObject {
    Q_OBJECT
public:
    ArtistPageModel(const ServerRegistry& servers, LibraryDatabase& database, AppEventBus& bus, ArtistEntity artist,
                    QObject* parent = nullptr);

    const ArtistEntity& artist() const { return m_artist; }
    // The artist as the page's actions changed it; announced with `changed`.
    void setArtist(ArtistEntity artist);
    const QList<PlexMetadataAgent>& matchAgents() const { return m_matchAgents; }
    bool hasDuplicateSongs() const { return m_hasDuplicateSongs; }
    bool hasUnorganizedSongs() const { return m_hasUnorganizedSongs; }

    QCoro::Task<> load();
    // Every song of the artist, best rated first; none without a current server.
    QCoro::Task<QList<SongEntity>> songsByRating();
    QCoro::Task<> loadMatchAgents();
    // Only when the biography is not known yet; a found one is announced on
    // the bus as a library change too.
    QCoro::Task<> loadBiography();

signals:
    void changed();

private:
    const ServerRegistry& m_servers;
    LibraryDatabase& m_database;
    AppEventBus& m_bus;
    ArtistEntity m_artist;
    QList<PlexMetadataAgent> m_matchAgents;
    bool m_hasDuplicateSongs = false;
    bool m_hasUnorganizedSongs = false;
    Lifetime m_lifetime;
};

// The songs tab of the artist page: loads once, 500 ms after it is shown
// (a tab hidden meanwhile loads when shown again), filling the song count
// when unknown and, outside direct mode, the duplicate-songs flag.
class ArtistSongsTab : public QObject {
    Q_OBJECT
public:
    ArtistSongsTab(const ServerRegistry& servers, LibraryDatabase& database, ArtistEntity artist,
                   QObject* parent = nullptr);

    const ArtistEntity& artist() const { return m_artist; }
    bool loaded() const { return m_loaded; }
    bool loading() const { return m_loading; }
    void setShown(bool shown) { m_shown = shown; }

    QCoro::Task<> load();

signals:
    void changed();

private:
    const ServerRegistry& m_servers;
    LibraryDatabase& m_database;
    ArtistEntity m_artist;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_shown = true;
    Lifetime m_lifetime;
};

// The artists a song or an album names: ids beside their names, track
// artists and album artists.
struct NamedArtists {
    QStringList artistIds;
    QStringList artists;
    QStringList albumArtistIds;
    QStringList albumArtists;
};

// The artists of the current server's stored song `songId`, else of its
// stored album `albumId`: what the select-artist page offers. None without a
// server, an id or a stored row.
QCoro::Task<std::optional<NamedArtists>> loadNamedArtists(const ServerRegistry& servers,
                                                          WeakRef<LibraryDatabase> database,
                                                          std::optional<QString> songId,
                                                          std::optional<QString> albumId);

// The artists the server names as similar to one artist, each with an image
// slot the page fills.
class SimilarArtistsModel : public QObject {
    Q_OBJECT
public:
    SimilarArtistsModel(const ServerRegistry& servers, QObject* parent = nullptr);

    const QList<ArtistEntity>& artists() const { return m_artists; }
    const QList<std::optional<QString>>& imageSlots() const { return m_imageSlots; }
    bool loading() const { return m_loading; }

    QCoro::Task<> load(QString artistId);

signals:
    void changed();

private:
    const ServerRegistry& m_servers;
    QList<ArtistEntity> m_artists;
    QList<std::optional<QString>> m_imageSlots;
    bool m_loading = false;
    Lifetime m_lifetime;
};

// The genre page: its first albums by name and its artists, always from the
// server (failures answer from the local copy); needs a current server.
class GenrePageModel : public QObject {
    Q_OBJECT
public:
    GenrePageModel(const ServerRegistry& servers, LibraryDatabase& database, QString genre,
                   QObject* parent = nullptr);

    const QList<AlbumEntity>& albums() const { return m_albums; }
    const QList<ArtistEntity>& artists() const { return m_artists; }
    const QList<std::optional<QString>>& artistImageSlots() const { return m_artistImageSlots; }

    QCoro::Task<> loadAlbums();
    QCoro::Task<> loadArtists();

signals:
    void changed();

private:
    const ServerRegistry& m_servers;
    LibraryDatabase& m_database;
    QString m_genre;
    QList<AlbumEntity> m_albums;
    QList<ArtistEntity> m_artists;
    QList<std::optional<QString>> m_artistImageSlots;
    Lifetime m_lifetime;
};

} // namespace vantelo
