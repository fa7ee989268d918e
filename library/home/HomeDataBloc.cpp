/*
 * Keeps the content of the home page as one state that changes through events. Loaders read from
 * the current server and send what they get as an UpdateHomeDataEvent, which onUpdate merges into
 * the state field by field. The playlists load by themselves; the five other sections are started
 * together, and each reports its start and end through its own loading flag. Those flags also hold
 * back an ordinary reload while a section is still loading. Deleting a playlist goes to the server
 * first, then to the local database, and ends with a reload of the playlists.
 */
#include "library/home/HomeDataBloc.h"

#include "core/async/StartLogged.h"
#include "core/bus/AppEventBus.h"
#include "core/bloc/TextForm.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/settings/SettingsSections.h"
#include "core/text/CommonMessages.h"
#include "core/time/Clock.h"
#include "library/actions/ActionMessages.h"
#include "library/lists/DailyRecommendation.h"
#include "library/lists/ListRequests.h"
#include "library/playlists/PlaylistSongs.h"
#include "model/outcome/Outcome.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/PlaylistQueries.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QUuid>

namespace vantelo {

namespace {

// Items of each home section.
constexpr int kSectionSize = 20;

// An empty update leaves the field alone, so an event names only what it changes: one that carries
// random albums does not touch the playlists.
template<typename T>
void take(T& field, const std::optional<T>& update)
{
    if (update)
        field = *update;
}
// For fields that are optional themselves. An empty update means "unchanged" here too, so a field
// cannot be set back to none this way.
template<typename T>
void take(std::optional<T>& field, const std::optional<T>& update)
{
    if (update)
        field = update;
}

// Clears a section's loading flag however its loader ends.
class SectionLoading {
public:
    // The pointer to member chooses the flag, so one class serves all the sections. Creating the
    // object already sends the event that sets the flag.
    SectionLoading(HomeDataBloc& bloc, std::optional<bool> UpdateHomeDataEvent::*flag) : m_bloc(&bloc), m_flag(flag)
    {
        UpdateHomeDataEvent started;
        started.*m_flag = true;
        m_bloc->add(std::move(started));
    }
    // Does nothing after an explicit finish. When a loader is left by an exception, this sends an
    // event with the cleared flag alone, and the section keeps its old content.
    ~SectionLoading() { finish(UpdateHomeDataEvent{}); }
    SectionLoading(const SectionLoading&) = delete;
    SectionLoading& operator=(const SectionLoading&) = delete;

    // Delivers the section with its flag cleared.
    void finish(UpdateHomeDataEvent delivered)
    {
        if (!m_bloc)
            return;
        // Content and cleared flag travel in one event, so no state in between shows the new list
        // as still loading.
        delivered.*m_flag = false;
        // Emptied before the event is sent, so the section is finished once and the destructor's
        // call returns early.
        const QPointer<HomeDataBloc> bloc = std::exchange(m_bloc, nullptr);
        if (bloc)  // gone when the loader unwinds after the holder was destroyed
            bloc->add(std::move(delivered));
    }

private:
    // QPointer becomes null when the bloc is destroyed, which can happen while a loader is
    // suspended.
    QPointer<HomeDataBloc> m_bloc;
    std::optional<bool> UpdateHomeDataEvent::*m_flag;
};

} // namespace

QString LoadHomeDataEvent::toString() const
{
    return TextForm(QStringLiteral("LoadHomeDataEvent"))
        .field(u"loadPlaylist", loadPlaylist)
        .field(u"loadRecommend", loadRecommend)
        .field(u"checkAndLoadRecommend", checkAndLoadRecommend)
        .field(u"resetRecommendDate", resetRecommendDate);
}

// Gives the flags only; the lists are left out, so an update with nothing but playlists shows none
// of its content in this text.
QString UpdateHomeDataEvent::toString() const
{
    return TextForm(QStringLiteral("UpdateHomeDataEvent"))
        .field(u"loadingRecentAdded", loadingRecentAdded)
        .field(u"loadingRecommend", loadingRecommend)
        .field(u"loadingRecentPlayed", loadingRecentPlayed)
        .field(u"loadingOftenPlayed", loadingOftenPlayed)
        .field(u"loadingRandomAlbums", loadingRandomAlbums);
}

QString DeletePlaylistEvent::toString() const
{
    return TextForm(QStringLiteral("DeletePlaylistEvent")).field(u"playlistId", playlistId);
}

QString ReorderPlaylistsEvent::toString() const
{
    return TextForm(QStringLiteral("ReorderPlaylistsEvent")).field(u"playlists", playlists);
}

int HomeDataState::loadingCount() const
{
    // Between 0 and 5. The playlists have no flag, so loading them does not count and does not
    // hold back the other sections.
    return int(loadingRecentAdded) + int(loadingRecommend) + int(loadingRecentPlayed) + int(loadingOftenPlayed)
        + int(loadingRandomAlbums);
}

QString HomeDataState::toString() const
{
    // The token is set by each merge in onUpdate, so an empty one means that no update has arrived
    // since the start or the last clearing.
    return updateToken.isEmpty() ? QStringLiteral("HomeDataInitial") : QStringLiteral("HomeDataUpdated");
}

HomeDataBloc::HomeDataBloc(const ServerRegistry& servers, LibraryDatabase& database, SettingsSections& settings,
                           AppEventBus& bus, QObject* parent)
    : Bloc(QStringLiteral("HomeDataBloc: "), HomeDataState{}, parent), m_servers(servers), m_database(database),
      m_settings(settings), m_bus(bus)
{
    on<LoadHomeDataEvent>([this](const LoadHomeDataEvent& event) { onLoad(event); });
    on<UpdateHomeDataEvent>([this](const UpdateHomeDataEvent& event) { onUpdate(event); });
    on<DeletePlaylistEvent>([this](const DeletePlaylistEvent& event) { return onDeletePlaylist(event); });
    on<ClearHomeDataEvent>([this](const ClearHomeDataEvent&) { emitState(HomeDataState{}); });
    // Goes through the same merge as a loaded list. Only the state takes the new order here;
    // nothing is sent to the server or written to the database.
    on<ReorderPlaylistsEvent>([this](const ReorderPlaylistsEvent& event) {
        UpdateHomeDataEvent update;
        update.playlists = event.playlists;
        onUpdate(update);
    });
}

void HomeDataBloc::onUpdate(const UpdateHomeDataEvent& event)
{
    // Works on a copy, so listeners get one state with all changes of the event instead of one for
    // each field.
    HomeDataState next = state();
    take(next.playlists, event.playlists);
    take(next.loadingRecentAdded, event.loadingRecentAdded);
    take(next.loadingRecommend, event.loadingRecommend);
    take(next.loadingRecentPlayed, event.loadingRecentPlayed);
    take(next.loadingOftenPlayed, event.loadingOftenPlayed);
    take(next.loadingRandomAlbums, event.loadingRandomAlbums);
    take(next.recommendSongs, event.recommendSongs);
    take(next.recentAddedAlbums, event.recentAddedAlbums);
    take(next.recentPlayedSongs, event.recentPlayedSongs);
    take(next.recentPlayedAlbums, event.recentPlayedAlbums);
    take(next.oftenPlayedSongs, event.oftenPlayedSongs);
    take(next.oftenPlayedAlbums, event.oftenPlayedAlbums);
    take(next.randomAlbums, event.randomAlbums);
    // New for each update, so two updates with the same content still differ in their token.
    next.updateToken = QUuid::createUuid().toString(QUuid::WithoutBraces);
    emitState(std::move(next));
}

void HomeDataBloc::onLoad(const LoadHomeDataEvent& event)
{
    if (event.loadPlaylist)
        startLogged(loadHomePlaylists(), "loadHomePlaylists");
    // Runs before the test below and before the loaders start, because both read the list id that
    // is renewed here.
    if (event.resetRecommendDate)
        renewSuggestionListId(m_settings.dataFetch, true);
    const QString today = Clock::instance().now().toString(QStringLiteral("yyyy-MM-dd"));
    // The list id begins with the day it was made for, so an id kept from yesterday fails this
    // test and the page is loaded anew.
    const bool stale = event.checkAndLoadRecommend && !m_settings.dataFetch.get().suggestionListId.startsWith(today);
    // An ordinary request waits its turn: with two sections still loading it is dropped, while an
    // outdated list starts all five loaders even then.
    const bool idle = event.loadRecommend && state().loadingCount() == 0;
    if (!stale && !idle)
        return;
    // None of these is awaited, so a slow section does not delay the others and each shows up when
    // it is ready.
    startLogged(loadHomeDailyRecommendation(), "loadHomeDailyRecommendation");
    startLogged(loadRecentlyAddedAlbums(), "loadRecentlyAddedAlbums");
    startLogged(loadPlayedSection(true), "loadRecentlyPlayed");
    startLogged(loadPlayedSection(false), "loadOftenPlayed");
    startLogged(loadRandomAlbums(), "loadRandomAlbums");
}

QCoro::Task<> HomeDataBloc::loadHomePlaylists()
{
    // The record stays in this frame while the plain client pointer taken from it is in use across
    // the wait.
    const ServerConfigPtr record = currentServerRecord(m_servers);
    QList<PlaylistEntity> playlists;
    if (MusicServerApi* client = record ? record->api() : nullptr) {
        try {
            playlists = co_await guarded(playlistsExt(*client, m_database));
        } catch (const OwnerGone&) {
            // Must not reach the handler below: the method would go on and call add on a destroyed
            // bloc.
            throw;
        } catch (...) {
            logError(QStringLiteral("loadHomePlaylists error: ") + errorText(std::current_exception()));
        }
    }
    // Sent in any case. Without a server, or after a failed load, the list is empty and replaces
    // the playlists shown, unlike the other sections, which keep theirs.
    UpdateHomeDataEvent update;
    update.playlists = std::move(playlists);
    add(std::move(update));
}

QCoro::Task<> HomeDataBloc::loadHomeDailyRecommendation()
{
    const ServerConfigPtr record = currentServerRecord(m_servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return;
    // Created after the client check, so without a server the flag is never set. If the request
    // below throws, the destructor clears it.
    SectionLoading loading(*this, &UpdateHomeDataEvent::loadingRecommend);
    const QString listId = renewSuggestionListId(m_settings.dataFetch, false);
    QElapsedTimer elapsed;
    elapsed.start();
    // The setting is widened to 64 bits before it is multiplied, so the product cannot overflow an
    // int; a setting of 10 is passed on as 600.
    PagedResult<SongEntity> picked = co_await guarded(dailyRecommendation(
        *client, m_database, qint64(m_settings.player.get().longAudioMinDuration) * 60,
        m_settings.dataFetch.get().suggestionSize, listId));
    UpdateHomeDataEvent update;
    update.recommendSongs = std::move(picked.items);
    loading.finish(std::move(update));
    logDebug(QStringLiteral("每日推荐耗时：") + QString::number(elapsed.elapsed()) + QStringLiteral("ms"));
}

QCoro::Task<> HomeDataBloc::loadRecentlyAddedAlbums()
{
    const ServerConfigPtr record = currentServerRecord(m_servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return;
    SectionLoading loading(*this, &UpdateHomeDataEvent::loadingRecentAdded);
    // No sort is given, so the order is whatever AlbumsRequest has by default; a change of that
    // default would change this section.
    AlbumsRequest newest;
    newest.pageSize = kSectionSize;
    PagedResult<AlbumEntity> albums = co_await guarded(albumsExt(*client, m_database, std::move(newest)));
    logInfo(QStringLiteral("loaded new albums: ") + QString::number(albums.items.size()));
    UpdateHomeDataEvent update;
    update.recentAddedAlbums = std::move(albums.items);
    loading.finish(std::move(update));
}

// Serves two sections. The argument picks the flag, the sort order and the target field, and the
// three have to agree, or one section's songs would end up under the other's flag.
QCoro::Task<> HomeDataBloc::loadPlayedSection(bool recent)
{
    const ServerConfigPtr record = currentServerRecord(m_servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return;
    SectionLoading loading(*this, recent ? &UpdateHomeDataEvent::loadingRecentPlayed
                                         : &UpdateHomeDataEvent::loadingOftenPlayed);
    const SortType sort = recent ? SortType::playTimeDesc : SortType::playCountDesc;
    UpdateHomeDataEvent update;
    // The setting decides whether songs or albums are fetched. Only that field is filled, so the
    // list of the other kind stays in the state as it was.
    if (m_settings.other.get().homeSuggestionType == HomeSuggestionType::song) {
        SongsRequest request;
        request.count = kSectionSize;
        request.sorts = {sort};
        PagedResult<SongEntity> songs = co_await guarded(songsExt(*client, m_database, std::move(request)));
        (recent ? update.recentPlayedSongs : update.oftenPlayedSongs) = std::move(songs.items);
    } else {
        AlbumsRequest request;
        request.pageSize = kSectionSize;
        request.sorts = {sort};
        PagedResult<AlbumEntity> albums = co_await guarded(albumsExt(*client, m_database, std::move(request)));
        (recent ? update.recentPlayedAlbums : update.oftenPlayedAlbums) = std::move(albums.items);
    }
    loading.finish(std::move(update));
}

QCoro::Task<> HomeDataBloc::loadRandomAlbums()
{
    const ServerConfigPtr record = currentServerRecord(m_servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return;
    SectionLoading loading(*this, &UpdateHomeDataEvent::loadingRandomAlbums);
    QElapsedTimer elapsed;
    elapsed.start();
    AlbumsRequest request;
    request.pageSize = kSectionSize;
    // The server side picks the albums, so each load can bring a different selection.
    request.sorts = {SortType::random};
    PagedResult<AlbumEntity> albums = co_await guarded(albumsExt(*client, m_database, std::move(request)));
    UpdateHomeDataEvent update;
    update.randomAlbums = std::move(albums.items);
    loading.finish(std::move(update));
    logDebug(QStringLiteral("随机专辑耗时：") + QString::number(elapsed.elapsed()) + QStringLiteral("ms"));
}

QCoro::Task<> HomeDataBloc::onDeletePlaylist(const DeletePlaylistEvent& event)
{
    // Held until the end of the method, since the client is used again after its answer to build
    // the playlist's key.
    const ServerConfigPtr record = currentServerRecord(m_servers);
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client) {
        m_bus.publishEvent(OutcomeEvent{Outcome::warning(msg::notConnectedToMusicService.text())});
        co_return;
    }
    // Stays false when the call throws, so a refusal and a failed request end in the same error
    // message, and the local rows are left alone.
    bool deleted = false;
    try {
        deleted = co_await guarded(client->deletePlaylist(event.playlistId));
    } catch (const OwnerGone&) {
        throw;
    } catch (...) {
        logError(QStringLiteral("deletePlaylist error: ") + errorText(std::current_exception()));
    }
    if (!deleted) {
        m_bus.publishEvent(OutcomeEvent{Outcome::error(msg::deleteFailed.text())});
        co_return;
    }
    // Reported once the server has deleted the playlist; the user does not wait for the local
    // clean-up.
    m_bus.publishEvent(OutcomeEvent{Outcome::success(msg::deleteSuccess.text())});
    const QString key = playlistKeyOf(*client, event.playlistId);
    PlaylistQueries playlists(m_database);
    // The relations go first. If the second deletion fails, a playlist without songs remains
    // rather than relations to a playlist that is gone.
    co_await guarded(playlists.deleteRelationsOfSongList(key));
    co_await guarded(playlists.deleteSongList(key));
    // Reads the playlists again instead of removing one from the state, so the page shows what the
    // server now has.
    LoadHomeDataEvent reload;
    reload.loadPlaylist = true;
    add(reload);
}

} // namespace vantelo
