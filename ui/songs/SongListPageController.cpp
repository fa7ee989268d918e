/*
 * Supplies what a song page shows around its rows and carries out the page-level actions.
 * Construction starts two independent loads, the header record and the first page of songs, so the
 * page must cope with either arriving first or the record not arriving. The page type string
 * decides which header record is read and whether a header exists. State changes are reported
 * through `changed`, which also raises `headerChanged`, so bindings are re-read after each. Work
 * that waits on the server runs in coroutines guarded by the controller's lifetime and must not
 * touch members once the owner is gone.
 */
#include "ui/songs/SongListPageController.h"

#include "app/outcome/ShowOutcome.h"
#include "core/async/StartLogged.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "library/covers/CoverRequests.h"
#include "library/lists/ListHeaderRecords.h"
#include "library/lists/SongListRules.h"
#include "library/lists/SongListSource.h"
#include "model/events/AppEvents.h"
#include "model/lists/RatingScale.h"
#include "server/registry/ServerRegistry.h"
#include "ui/widgets/covers/CoverServices.h"
#include "ui/songs/SongListLocate.h"

#include <cmath>

namespace vantelo {

namespace {
constexpr double kHeaderHeight = 152.0;
constexpr std::chrono::milliseconds kSearchQuiet{500};
const Message kFoldersTitle{"songsFoldersTitle", "文件夹", "文件夾", "Carpetas", "Folders"};
const Message kPlaylistTitle{"songsPlaylistTitle", "歌单", "歌單", "Lista de reproducción", "Playlist"};
} // namespace

SongListPageController::SongListPageController(const ServerRegistry& servers, LibraryDatabase& database, SettingsSections& settings,
                                               SongListPageInfo pageInfo,
                                               std::function<const PlayQueue*()> currentQueue, AppEventBus& bus,
                                               QObject* parent)
    : QObject(parent),
      m_servers(servers),
      m_database(database),
      m_pageInfo(std::move(pageInfo)),
      m_currentQueue(std::move(currentQueue)),
      m_bus(bus),
      m_songList(new SongListPageBase(servers, database, settings, SongListSource(m_pageInfo), bus, this)),
      m_search(new DebouncedAction(
          kSearchQuiet, [this] { m_songList->setKeyword(m_searchText); }, this))
{
    // Only a playlist page listens for renames. The bus delivers changes of all playlists, so the
    // handler compares ids before taking the new name.
    if (m_pageInfo.type == QLatin1String("song_list")) {
        m_playlistChanged =
            bus.eventsOfType<PlaylistChangedEvent>().listen(this, [this](const PlaylistChangedEvent& event) {
                if (event.playlist.itemId != m_pageInfo.id)
                    return;
                m_pageInfo.pageTitle = event.playlist.name;
                emit changed();
            });
    }
    // Without a cover of its own the header shows the first loaded song's.
    connect(this, &SongListPageController::changed, this, &SongListPageController::headerChanged);
    // The list can supply the header's cover, so a reset or a row inserted at position 0 may
    // change it. Pages appended further down leave the first song as it is and need no signal.
    connect(m_songList, &QAbstractItemModel::modelReset, this, &SongListPageController::headerChanged);
    connect(m_songList, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first) {
        if (first == 0)
            emit headerChanged();
    });
    startLogged(loadHeaderRecord(), "song list header");
    startLogged(m_songList->loadNextPage(), "song list page");
}

// The listener captures `this`, so the subscription is ended before the members it uses are
// destroyed.
SongListPageController::~SongListPageController() { m_playlistChanged.cancel(); }

// Depends on the page type alone, which stays fixed after construction. That is what lets the
// property be declared CONSTANT.
bool SongListPageController::headerShown() const
{
    return m_pageInfo.type == QLatin1String("album") || m_pageInfo.type == QLatin1String("song_list");
}

// The order of the checks is the order of preference. Until the album or playlist record has
// loaded, both are empty and the first loaded song stands in, so the cover may change once the
// record arrives.
QVariant SongListPageController::headerCover() const
{
    if (!headerShown())
        return {};
    if (m_album)
        return coverVariant(coverOf(*m_album, m_servers));
    // A playlist may have no cover request of its own; it then falls through to the first song
    // instead of returning nothing.
    if (m_playlist)
        if (const std::optional<CoverRequest> own = coverOf(*m_playlist))
            return coverVariant(*own);
    if (m_songList->songs().isEmpty())
        return {};
    return coverVariant(songCoverRequestOf(m_songList->songs().first(), m_servers));
}

QString SongListPageController::headerArtists() const
{
    if (!m_album)
        return {};
    // Album artists take precedence, and the plain artists serve only when that list is empty. Two
    // names "A" and "B" give "A/B".
    return (m_album->albumArtists.isEmpty() ? m_album->artists : m_album->albumArtists).join(QLatin1Char('/'));
}

// Fills at most one of `m_album` and `m_playlist`. When no record is found nothing is stored or
// signalled, so the header keeps its fallback cover and the rating stays unavailable. Other page
// types finish without a load.
QCoro::Task<> SongListPageController::loadHeaderRecord()
{
    if (m_pageInfo.type == QLatin1String("album")) {
        QCoro::Task<std::optional<AlbumEntity>> load = listHeaderAlbum(m_servers, m_database, m_pageInfo.id);
        std::optional<AlbumEntity> album = co_await guarded(m_lifetime.guard(), std::move(load));
        if (album) {
            m_album = std::move(album);
            emit changed();
        }
    } else if (m_pageInfo.type == QLatin1String("song_list")) {
        QCoro::Task<std::optional<PlaylistEntity>> load = listHeaderPlaylist(m_servers, m_database, m_pageInfo.id);
        std::optional<PlaylistEntity> playlist = co_await guarded(m_lifetime.guard(), std::move(load));
        if (playlist) {
            m_playlist = std::move(playlist);
            emit changed();
        }
    }
}

QString SongListPageController::appBarTitle() const
{
    if (m_scrolledPastHeader)
        return m_pageInfo.pageTitle;
    return (m_pageInfo.type == QLatin1String("folder") ? kFoldersTitle : kPlaylistTitle).text();
}

void SongListPageController::setScrollOffset(double offset)
{
    // The signal goes out only when the threshold is crossed, since each `changed` makes all its
    // bindings re-evaluate. An offset of 151.9 still counts as showing the header, 152 does not;
    // further scrolling past that stays silent.
    const bool past = offset >= kHeaderHeight;
    if (past == m_scrolledPastHeader)
        return;
    m_scrolledPastHeader = past;
    emit changed();
}

void SongListPageController::setSearchText(const QString& text)
{
    // The text is stored before the wait is restarted, and the delayed action reads the member
    // when it fires, so only the latest text is searched.
    m_searchText = text;
    (*m_search)();
}

bool SongListPageController::locateOffered() const
{
    // The local keeps hold of the server record while its raw pointer is in use below. The pointer
    // is null when there is no current server.
    const ServerConfigPtr server = currentServerRecord(m_servers);
    return offersLocate(m_pageInfo, m_currentQueue(), server.get());
}

void SongListPageController::locateCurrentSong()
{
    // No matching row means no signal, so the view stays where it is.
    if (const std::optional<int> row = locateRow(m_songList->songs(), m_pageInfo, m_currentQueue()))
        emit scrollToRow(*row);
}

bool SongListPageController::albumStarsShown() const
{
    const ServerConfigPtr server = currentServerRecord(m_servers);
    if (!m_album || !server)
        return false;
    const MusicServerType kind = server->serverType;
    return kind == MusicServerType::subsonic || kind == MusicServerType::navidrome || kind == MusicServerType::plex;
}

// Turns the server's rating into stars: a stored 7 on a scale of 2 gives 3.5. The cast to double
// keeps the half that an integer division would drop. Without an album or a server the result is
// 0.
double SongListPageController::albumStars() const
{
    const ServerConfigPtr server = currentServerRecord(m_servers);
    return m_album && server ? double(m_album->rating) / ratingScale(server->serverType) : 0.0;
}

bool SongListPageController::halfStars() const
{
    const ServerConfigPtr server = currentServerRecord(m_servers);
    // A scale above 1 means the server stores several steps per star, so a half star can be
    // expressed.
    return server && ratingScale(server->serverType) > 1;
}

bool SongListPageController::searchAllowed() const
{
    return isSearchAllowed(songListRuleInput(m_servers, m_pageInfo.type));
}

bool SongListPageController::filterAllowed() const
{
    return isFilterAllowed(songListRuleInput(m_servers, m_pageInfo.type));
}

void SongListPageController::rateAlbum(double stars)
{
    const ServerConfigPtr server = currentServerRecord(m_servers);
    if (!server)
        return;
    // The inverse of `albumStars`: 3.5 stars become 7 on a scale of 2. On a scale of 1 the
    // fraction is cut off and 3 is sent.
    const int rating = int(std::trunc(stars * ratingScale(server->serverType)));
    startLogged(toggleListFavorite(rating), "song list rating");
}

QCoro::Task<> SongListPageController::toggleListFavorite(int rating, std::optional<bool> starred,
                                                         QString successText, QString failureText)
{
    // One change at a time: a second call during a running one returns silently, because both
    // would otherwise keep their own `before` and could restore an outdated album.
    if (!m_album || !currentServerRecord(m_servers) || m_busy)
        co_return;
    // Taken before the early rating is written, so a refusal can put back the whole record. Only a
    // rating shows early; a star change waits for the fresh record.
    const AlbumEntity before = *m_album;
    if (!starred)
        m_album->rating = rating;
    setBusy(true);
    // Restores the album before clearing busy, because `setBusy` emits the signal that makes the
    // view read it again. It uses members, so it may run only while the controller is alive. A
    // failure without details becomes an error with the caller's text, if one was given.
    const auto refused = [&](const Outcome& failure) {
        // The page never claims a mark the server did not take.
        m_album = before;
        showOutcome(failure.isNone() ? Outcome::error(failureText.isEmpty() ? std::nullopt
                                                                            : std::optional<QString>(failureText))
                                     : failure);
        setBusy(false);
    };
    try {
        QCoro::Task<AlbumMarkResult> mark = markAlbum(m_servers, before.id, rating, starred);
        const AlbumMarkResult marked = co_await guarded(m_lifetime.guard(), std::move(mark));
        if (!marked.accepted) {
            refused(marked.failure);
            co_return;
        }
        QCoro::Task<std::optional<AlbumEntity>> reread = listHeaderAlbum(m_servers, m_database, before.id, true);
        std::optional<AlbumEntity> fresh = co_await guarded(m_lifetime.guard(), std::move(reread));
        // Without a fresh record there is nothing to show or announce, so the earlier one is put
        // back.
        if (!fresh) {
            refused(Outcome::none());
            co_return;
        }
        m_album = std::move(fresh);
    } catch (const OwnerGone&) {
        // This handler has to stand before the catch-all: the controller no longer exists here,
        // and `refused` would write to its members.
        co_return;
    } catch (...) {
        logError(QStringLiteral("评分失败：") + errorText(std::current_exception()));
        refused(Outcome::none());
        co_return;
    }
    if (!successText.isEmpty())
        showSuccessToast(successText);
    setBusy(false);
    // Published last, once the page is idle and holds the re-read album, so listeners get the
    // server's values and not the early rating.
    LibraryItemsUpdatedEvent updated;
    updated.album = *m_album;
    m_bus.publishEvent(updated);
}

// Emits even when the flag is unchanged. `toggleListFavorite` relies on this signal to show the
// album it has just replaced.
void SongListPageController::setBusy(bool busy)
{
    m_busy = busy;
    emit changed();
}

} // namespace vantelo
