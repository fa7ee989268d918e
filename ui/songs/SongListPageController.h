#pragma once

#include "core/bus/AppEventBus.h"
#include "core/async/Lifetime.h"
#include "core/time/DebouncedAction.h"
#include "model/records/Album.h"
#include "store/db/PlaylistEntity.h"
#include "playback/queue/SongListPageInfo.h"
#include "ui/widgets/songlist/SongListPageBase.h"

#include <QObject>
#include <functional>
#include <optional>

namespace vantelo {

class PlayQueue;
class SettingsSections;

// What a song-list page shows around its rows: the descriptor (a playlist
// page's title follows a rename), the album or playlist of its header, the
// header-scrolled-away flag, the search text (read after 500 ms of quiet),
// the rating of the page's album and the locate action.
class SongListPageController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY changed)
    Q_PROPERTY(QString appBarTitle READ appBarTitle NOTIFY changed)
    Q_PROPERTY(QString listType READ listType CONSTANT)
    Q_PROPERTY(bool scrolledPastHeader READ scrolledPastHeader NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool hasAlbum READ hasAlbum NOTIFY changed)
    Q_PROPERTY(double albumRating READ albumRating NOTIFY changed)
    Q_PROPERTY(bool albumStarsShown READ albumStarsShown NOTIFY changed)
    Q_PROPERTY(double albumStars READ albumStars NOTIFY changed)
    Q_PROPERTY(bool halfStars READ halfStars NOTIFY changed)
    Q_PROPERTY(bool albumStarred READ albumStarred NOTIFY changed)
    Q_PROPERTY(bool searchAllowed READ searchAllowed NOTIFY changed)
    Q_PROPERTY(bool filterAllowed READ filterAllowed NOTIFY changed)
    Q_PROPERTY(QObject* songList READ songListObject CONSTANT)
    // The list header of an album or playlist page: its cover (the item's,
    // else the first loaded song's, else none for the placeholder) and the
    // album's artists joined with "/".
    Q_PROPERTY(bool headerShown READ headerShown CONSTANT)
    Q_PROPERTY(QVariant headerCover READ headerCover NOTIFY headerChanged)
    Q_PROPERTY(QString headerArtists READ headerArtists NOTIFY changed)
public:
    // `currentQueue` answers the play queue now playing (none when nothing is queued).
    SongListPageController(const ServerRegistry& servers, LibraryDatabase& database, SettingsSections& settings,
                           SongListPageInfo pageInfo,
                           std::function<const PlayQueue*()> currentQueue, AppEventBus& bus,
                           QObject* parent = nullptr);
    ~SongListPageController() override;

    const SongListPageInfo& pageInfo() const { return m_pageInfo; }
    QString pageTitle() const { return m_pageInfo.pageTitle; }
    QString listType() const { return m_pageInfo.type; }
    // The app bar's title: the list's own once the header has scrolled away,
    // until then "Folders" on a folder page and "Playlist" on any other.
    QString appBarTitle() const;
    SongListPageBase& songList() { return *m_songList; }
    QObject* songListObject() { return m_songList; }
    const std::optional<AlbumEntity>& album() const { return m_album; }
    const std::optional<PlaylistEntity>& playlist() const { return m_playlist; }
    bool busy() const { return m_busy; }
    bool hasAlbum() const { return m_album.has_value(); }
    double albumRating() const { return m_album ? m_album->rating : 0.0; }
    // The header's stars: only for an album on a server that rates albums
    // (Subsonic, Navidrome, Plex); on a 10-point server in halves.
    bool albumStarsShown() const;
    double albumStars() const;
    bool halfStars() const;
    bool albumStarred() const { return m_album && m_album->starred.has_value(); }
    bool headerShown() const;
    QVariant headerCover() const;
    QString headerArtists() const;
    // What the connected server lets the page's search row do with this list.
    bool searchAllowed() const;
    bool filterAllowed() const;

    // The header is out of view from 152 px of scrolling on.
    bool scrolledPastHeader() const { return m_scrolledPastHeader; }
    Q_INVOKABLE void setScrollOffset(double offset);

    // Every change restarts the 500 ms wait; then the list is searched again.
    Q_INVOKABLE void setSearchText(const QString& text);

    // Whether the page offers to locate the playing song.
    Q_INVOKABLE bool locateOffered() const;
    // Asks the view to scroll to the queue's current song (same list) or the
    // first unplayed song, else the last loaded row (scrollToRow).
    Q_INVOKABLE void locateCurrentSong();

    // Rates the page's album (no `starred`) or stars/unstars it. The rating
    // shows at once; a refused change puts the previous one back, with one
    // error toast. On success the album is read again from the server and announced.
    QCoro::Task<> toggleListFavorite(int rating, std::optional<bool> starred = std::nullopt,
                                     QString successText = {}, QString failureText = {});
    Q_INVOKABLE void rateAlbum(double stars);

    // Places for the filter panel and the list menu to open from.
    Q_INVOKABLE void openFilterPanel() { emit filterPanelRequested(); }
    Q_INVOKABLE void openListMenu() { emit listMenuRequested(); }

signals:
    void changed();
    void headerChanged();
    void scrollToRow(int row);
    void filterPanelRequested();
    void listMenuRequested();

private:
    QCoro::Task<> loadHeaderRecord();
    void setBusy(bool busy);

    const ServerRegistry& m_servers;
    LibraryDatabase& m_database;
    SongListPageInfo m_pageInfo;
    std::function<const PlayQueue*()> m_currentQueue;
    AppEventBus& m_bus;
    SongListPageBase* m_songList;
    std::optional<AlbumEntity> m_album;
    std::optional<PlaylistEntity> m_playlist;
    bool m_busy = false;
    bool m_scrolledPastHeader = false;
    QString m_searchText;
    DebouncedAction* m_search;
    BusSubscription m_playlistChanged;
    Lifetime m_lifetime;
};

} // namespace vantelo
