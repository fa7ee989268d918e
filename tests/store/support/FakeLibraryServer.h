#pragma once

#include "FakeServerApi.h"
#include "fakes/FakeSubsonicLibrary.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

namespace vantelo::test {

// The library behind FakeLibraryServerApi, shared by every client created
// by the factories installFakeLibraryServers fills: the library every fake server
// serves, with the quirks tests script for this client. Tests fill and change
// it between runs.
struct FakeLibrary : FakeSubsonicLibrary {
    // Whether list pages announce their total.
    bool announcesTotal = true;
    // Added to every announced total (a server that counts items it never lists).
    qint64 announcedTotalExtra = 0;
    // The status request tells the number of songs (false: no count).
    bool reportsSongCount = true;
    bool statusFails = false;
    // Pages past this one repeat it (a server's paging limit).
    std::optional<int> repeatPagesAfter;
    // Operations ("getSongs", "getAlbums", "getArtists") whose page fails.
    QHash<QString, int> failingPage;
    // Songs the client's reader rejects: left out of their page and counted
    // as unreadable there.
    QStringList unreadableSongs;
    // Every artist in one page of size 0.
    bool artistsInOnePage = false;
    // How long a ping takes on the injectable clock.
    std::optional<std::chrono::milliseconds> pingDelay;
    // How long a page of the song listing takes on the injectable clock.
    std::optional<std::chrono::milliseconds> songPageDelay;
    // How long a page of the album listing takes on the injectable clock.
    std::optional<std::chrono::milliseconds> albumPageDelay;
    // How long the songs of an album take on the injectable clock, by album id.
    std::function<std::chrono::milliseconds(const QString& albumId)> albumSongsDelay;
    // Album song requests answered later than asked: now, and the most at once.
    int albumSongsInFlight = 0;
    int mostAlbumSongsInFlight = 0;

    // Song listing pages answered so far.
    int songPagesServed = 0;
    // Every request, as "getSongs 3 recentAdd asc" and the like.
    QStringList requests;
    QStringList pinged;
    // Called as each request starts (after it is recorded).
    std::function<void(const QString& operation, int page)> onRequest;
};

// A server client whose library lives in memory (FakeLibrary): songs sorted
// by the requested order (creation time either way, or title), albums by
// creation time, artists as stored; pages as the operation asks.
class FakeLibraryServerApi : public FakeServerApi {
public:
    FakeLibraryServerApi(ServerConfig& config, ServerHttpClients http, FakeLibrary& library);

    QCoro::Task<bool> ping(std::optional<QString> url = std::nullopt) override;
    QCoro::Task<MusicServerInfo> getServerStatus() override;

protected:
    QCoro::Task<PagedResult<Song>> fetchSongs(SongsQuery query) override;
    QCoro::Task<PagedResult<Album>> fetchAlbums(AlbumsQuery query) override;
    QCoro::Task<PagedResult<Artist>> fetchArtists(ArtistsQuery query) override;
    QCoro::Task<PagedResult<Song>> fetchAlbumSongs(QString albumId, int pageSize, int page) override;

private:
    void request(const QString& operation, int page, const QString& detail = QString());
    template<typename T>
    PagedResult<T> pageOf(QList<T> items, int page, int pageSize) const;
    // The record with this client's server and section named on it.
    template<typename Record>
    Record stamped(Record record) const;

    FakeLibrary& m_library;
};

// Makes every server kind's client in `factories` a FakeLibraryServerApi on
// `library`, which must outlive the clients.
void installFakeLibraryServers(ServerApiFactories& factories, FakeLibrary& library);

// A library's items as a client reads them, before it names its server on them.
Song songRecord(const FakeSubsonicLibrary& library, const FakeSubsonicSong& song);
Album albumRecord(const FakeSubsonicLibrary& library, const FakeSubsonicAlbum& album);
Artist artistRecord(const FakeSubsonicLibrary& library, const FakeSubsonicArtist& artist);

// The record of a numbered item (see FakeSubsonicLibrary::addNumberedSong)
// in a library of its own, with the numbered album and artist a song names.
Song fakeSong(int n, int albums = 3, int artists = 2);
Album fakeAlbum(int n);
Artist fakeArtist(int n);

} // namespace vantelo::test
