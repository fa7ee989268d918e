/*
 * Runs library searches as coroutines and hands the first page of each result to the song list and
 * the album and artist models. Several searches may be in flight at once: m_lastKeyword is set
 * before the wait and compared after it, which decides whose outcome counts. Services have to be
 * set before a search can start. Reads and edits of the history go through historyHolder, while a
 * listener on the holder reports changes as historyChanged.
 */
#include "ui/search/SearchSession.h"

#include "core/async/StartLogged.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/text/Toasts.h"
#include "core/text/CommonMessages.h"
#include "library/search/LibrarySearch.h"
#include "server/registry/ServerRegistry.h"
#include "ui/search/SearchTileModel.h"
#include "ui/widgets/songlist/SongListPageBase.h"
#include "ui/widgets/songlist/SongsPageServices.h"

namespace vantelo {

SearchSession::SearchSession(QObject* parent)
    : QObject(parent), m_albums(new SearchTileModel(SearchSection::albums, this)),
      m_artists(new SearchTileModel(SearchSection::artists, this))
{
}

SearchSession::~SearchSession()
{
    // The listener captures this object, so it must be removed before the object goes. m_listened
    // is a plain pointer, so the holder has to be alive at this point.
    stopListening();
}

SongsPageServices* SearchSession::services() const
{
    return m_services;
}

SongListPageBase* SearchSession::songs() const
{
    return m_songs;
}

void SearchSession::setServices(SongsPageServices* services)
{
    if (m_services == services)
        return;
    // Must precede listenToHistory, which overwrites the holder and the listener number needed to
    // unregister the old one.
    stopListening();
    m_services = services;
    if (services)
        listenToHistory();
    m_albums->setServices(services);
    m_artists->setServices(services);
    emit servicesChanged();
    emit historyChanged();
}

void SearchSession::setKeyword(const QString& keyword)
{
    if (m_keyword == keyword)
        return;
    m_keyword = keyword;
    emit keywordChanged();
}

QString SearchSession::statusName() const
{
    switch (m_status) {
    case Status::idle: return QStringLiteral("idle");
    case Status::searching: return QStringLiteral("searching");
    case Status::empty: return QStringLiteral("empty");
    case Status::failed: return QStringLiteral("failed");
    case Status::showing: return QStringLiteral("showing");
    }
    return {};
}

QObject* SearchSession::songsObject() const
{
    return songs();
}

void SearchSession::setSongsObject(QObject* list)
{
    // An object of another type casts to null, which detaches the current list.
    setSongs(qobject_cast<SongListPageBase*>(list));
}

void SearchSession::setSongs(SongListPageBase* list)
{
    if (m_songs == list)
        return;
    m_songs = list;
    emit songsChanged();
}

QObject* SearchSession::albumsObject() const
{
    return m_albums;
}

QObject* SearchSession::artistsObject() const
{
    return m_artists;
}

SearchHistoryHolder* SearchSession::historyHolder() const
{
    SearchHistoryHolder* holder = m_services ? m_services->searchHistory() : nullptr;
    // A holder that is not loaded counts as none: the history reads as empty and edits to it are
    // dropped.
    return holder && holder->isLoaded() ? holder : nullptr;
}

QStringList SearchSession::history() const
{
    const SearchHistoryHolder* holder = historyHolder();
    return holder ? searchHistory(*holder) : QStringList();
}

void SearchSession::listenToHistory()
{
    SearchHistoryHolder* holder = historyHolder();
    if (!holder)
        return;
    // Kept apart from m_services, which may have become null by the time the listener is removed.
    m_listened = holder;
    m_historyListener = holder->get().listen([this](const MusicServerSettings&) { emit historyChanged(); });
}

void SearchSession::stopListening()
{
    if (m_listened)
        m_listened->get().unlisten(m_historyListener);
    m_listened = nullptr;
}

// Emits even when the status stays the same. statusChanged also announces hasResult and errorText,
// so set m_hasResult and m_error before calling this.
void SearchSession::setStatus(Status status)
{
    m_status = status;
    emit statusChanged();
}

void SearchSession::runSearch()
{
    startLogged(search(), "search");
}

QCoro::Task<> SearchSession::search()
{
    // A copy, because m_keyword can be edited while the search is waiting.
    const QString keyword = m_keyword;
    if (keyword.isEmpty()) {
        // Back to idle; an applied result stays applied.
        const Status back = m_hasResult ? Status::showing : Status::idle;
        // After a failed search m_hasResult is false, so clearing the keyword leads to idle and
        // the error state ends.
        if (m_status != back)
            setStatus(back);
        co_return;
    }
    if (keyword == m_lastKeyword || !isSearchableKeyword(keyword) || !m_services)
        co_return;
    MusicServerApi* client = currentServerEntry(m_services->servers());
    if (!client)
        co_return;
    // Set only once a server is found, so a keyword tried without one can be tried again. It must
    // also come before the wait: if "a" is searched and then "ab", the result of "a" finds "ab"
    // here and is dropped.
    m_lastKeyword = keyword;
    m_hasResult = false;
    m_error.clear();
    setStatus(Status::searching);
    LibrarySearchPage found;
    try {
        found = co_await guarded(m_lifetime.guard(), searchLibrary(*client, m_services->database(), keyword));
    } catch (const OwnerGone&) {
        // Handled apart from other errors because the handler below reads members, which must not
        // be touched once the session is gone.
        co_return;
    } catch (...) {
        // The failure of an outdated search is dropped as well, so it cannot replace the newer
        // search's state with an error.
        if (keyword != m_lastKeyword)
            co_return;
        m_error = vantelo::errorText(std::current_exception());
        logError(QStringLiteral("search error: ") + m_error);
        setStatus(Status::failed);
        co_return;
    }
    // A newer search owns the state now: this one changes nothing.
    if (keyword != m_lastKeyword)
        co_return;
    if (found.isEmpty()) {
        setStatus(Status::empty);
        co_return;
    }
    // The songs are moved out here, so the emptiness check has to come earlier and the two calls
    // below must not count on found.songs.
    if (m_songs)
        m_songs->showFirstPage(keyword, std::move(found.songs), found.moreSongs);
    m_albums->showFirstPage(keyword, found);
    m_artists->showFirstPage(keyword, found);
    m_hasResult = true;
    setStatus(Status::showing);
}

void SearchSession::retry()
{
    if (m_status != Status::failed)
        return;
    // search() skips a keyword equal to the latest, so that one is forgotten first. The retry then
    // takes m_keyword as it stands now, which may have been edited since the failure.
    m_lastKeyword.clear();
    runSearch();
}

void SearchSession::selectHistoryEntry(const QString& entry)
{
    setKeyword(entry);
    runSearch();
}

void SearchSession::removeHistoryEntry(const QString& entry)
{
    // The toast appears only when a loaded history exists; historyChanged is left to the listener.
    if (SearchHistoryHolder* holder = historyHolder()) {
        removeSearchHistoryEntry(*holder, entry);
        showSuccessToast(msg::deleteSuccess.text());
    }
}

void SearchSession::clearHistory()
{
    if (SearchHistoryHolder* holder = historyHolder())
        clearSearchHistory(*holder);
}

void SearchSession::rememberKeyword(const QString& keyword)
{
    SearchHistoryHolder* holder = historyHolder();
    if (holder && !keyword.isEmpty())
        addSearchHistory(*holder, keyword);
}

} // namespace vantelo
