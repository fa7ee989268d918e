/*
 * Drives the settings page of one library: it signs in, loads the item counts, and carries out
 * section changes, switching and deletion. opened() starts the sign-in once services and id are
 * known, and the counts follow. The getters look the record up on each read and fall back to
 * placeholder texts, so a changed signal refreshes the page. Actions that affect playback, syncing
 * or the home page go through the callbacks of LibraryPageServices. The longer ones are coroutines
 * whose waits are mostly guarded by m_lifetime, since the page can close meanwhile.
 */
#include "ui/settings/LibrarySettingsModel.h"

#include "core/async/StartLogged.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/platform/Clipboard.h"
#include "core/text/Message.h"
#include "core/text/Toasts.h"
#include "model/events/AppEvents.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ClientDevice.h"
#include "server/registry/ServerEntry.h"
#include "server/registry/ServerRegistry.h"
#include "store/db/SongQueries.h"
#include "store/sync/ServerDataCleanup.h"
#include "ui/router/AppRouter.h"

#include <QVariantMap>

namespace vantelo {

namespace {
const Message kLibSettingsLibrary{"libSettingsLibrary", "资料库", "資料庫", "Biblioteca", "Library"};
const Message kLibSettingsUnknown{"libSettingsUnknown", "未知", "未知", "Desconocido", "Unknown"};
const Message kLibSettingsNotSet{"libSettingsNotSet", "未设置", "未設置", "No configurado", "Not Set"};
const Message kLibSettingsSyncNow{"libSettingsSyncNow", "立即同步", "立即同步", "Sincronizar ahora", "Sync Now"};
const Message kLibSettingsCancelSync{"libSettingsCancelSync", "取消同步", "取消同步", "Cancelar sincronización",
                                     "Cancel Sync"};
const Message kLibSettingsAllSections{"libSettingsAllSections", "全部分区", "全部分區", "Todas las secciones",
                                      "All Sections"};
const Message kLibSettingsUnavailable{"libSettingsUnavailable", "暂不可用", "暫不可用", "No disponible temporalmente",
                                      "Temporarily Unavailable"};

// The section keys the choices stand for, in their order: none for "All Sections".
QList<std::optional<QString>> librarySectionKeysOf(const ServerConfig& config)
{
    QList<std::optional<QString>> keys;
    if (!config.sections || config.sections->isEmpty())
        return keys;
    // The position in this list is the index QML sends back. With sections a and b, Plex gives a,
    // b, so index 0 is a; other servers give none, a, b, so index 0 means all sections and index 1
    // is a.
    if (config.serverType != MusicServerType::plex)
        keys.append(std::nullopt);
    for (const MSSection& section : *config.sections)
        keys.append(section.key);
    return keys;
}

// The total the server reports for a first page of one item.
QCoro::Task<std::optional<qint64>> libraryServerTotal(MusicServerApi& api, int kind)
{
    // loadCount casts its CountKind to this number, so the enum's order has to match: 0 songs, 1
    // albums, 2 artists, and the rest playlists.
    switch (kind) {
    case 0: {
        SongsQuery query;
        query.pageSize = 1;
        const PagedResult<Song> songs = co_await api.getSongs(std::move(query));
        co_return songs.total;
    }
    case 1: {
        AlbumsQuery query;
        query.pageSize = 1;
        const PagedResult<Album> albums = co_await api.getAlbums(std::move(query));
        co_return albums.total;
    }
    case 2: {
        ArtistsQuery query;
        query.pageSize = 1;
        const PagedResult<Artist> artists = co_await api.getArtists(std::move(query));
        co_return artists.total;
    }
    default: {
        const PagedResult<Playlist> playlists = co_await api.getPlaylists(1);
        co_return playlists.total;
    }
    }
}
} // namespace

LibrarySettingsModel::LibrarySettingsModel(QObject* parent) : LibraryPageModel(parent) {}

// The callback set up in opened() captures this, so the subscription ends first.
LibrarySettingsModel::~LibrarySettingsModel() { m_saves.cancel(); }

void LibrarySettingsModel::opened()
{
    m_library->followTasks();
    connect(m_library, &LibraryPageServices::syncingChanged, this, &LibrarySettingsModel::changed);
    // The alias and password pages save the libraries while this page waits
    // under them: their changes show here once they are back.
    m_saves = m_library->bus().eventsOfType<MusicServerConfigSavedEvent>().listen(
        this, [this](const MusicServerConfigSavedEvent&) { emit changed(); });
    // Has to exist before openTask, which dereferences it. The page owns it for as long as it
    // stays open.
    m_entry = std::make_unique<ServerEntry>(m_library->servers(), m_library->bus());
    // An unknown server gets no sign-in and no counts; the getters then show their fallbacks.
    if (const ServerConfigPtr config = record())
        startLogged(openTask(config), "library settings");
}

QCoro::Task<> LibrarySettingsModel::openTask(ServerConfigPtr config)
{
    // The call already starts the sign-in, and the task is awaited further down. That leaves room
    // to connect the orderer first, so address changes during the wait reach the page.
    QCoro::Task<bool> login = openServerEntry(*m_entry, *config);
    if (ServerAddressOrderer* hosts = m_entry->orderer())
        connect(hosts, &ServerAddressOrderer::changed, this, &LibrarySettingsModel::changed);
    // Loading from the start: the sign-in comes before the counts.
    setLoading(true);
    // loadLibraryCounts reads this flag and signs in once more when it is false.
    m_loggedIn = co_await m_lifetime.guarded(std::move(login));
    emit changed();
    co_await loadLibraryCounts(false);
    // loadLibraryCounts has early exits that leave the loading state alone, so it is cleared here
    // as well.
    setLoading(false);
}

ServerAddressOrderer* LibrarySettingsModel::orderer() const { return m_entry ? m_entry->orderer() : nullptr; }

QCoro::Task<> LibrarySettingsModel::loadLibraryCounts(bool force)
{
    const ServerConfigPtr config = record();
    if (!config || !config->api() || config->serverType == MusicServerType::subsonic)
        co_return;
    // The album count stands for the whole set: once it is known, an unforced load stops here,
    // even if another count is still missing.
    if (!force && m_library->countsOf(config->id()).albums)
        co_return;
    setLoading(true);
    if (!m_loggedIn) {
        // This text remains when the server answers with a plain refusal; an exception replaces it
        // with its own message.
        QString error = QStringLiteral("login refused");
        try {
            m_loggedIn = co_await m_lifetime.guarded(config->api()->login());
        } catch (const OwnerGone&) {
            // With the model gone, its members must not be touched, so this case skips the
            // handling below.
            throw;
        } catch (...) {
            error = errorText(std::current_exception());
        }
        if (!m_loggedIn) {
            logError(QStringLiteral("登录失败：") + error);
            setLoading(false);
            co_return;
        }
    }
    // Started together; each count shows as it arrives.
    QCoro::Task<> songs = loadCount(config, CountKind::songs);
    QCoro::Task<> albums = loadCount(config, CountKind::albums);
    QCoro::Task<> artists = loadCount(config, CountKind::artists);
    QCoro::Task<> playlists = loadCount(config, CountKind::playlists);
    // The requests are already running, so these waits merely collect them. loadCount handles its
    // own request errors, which lets the other counts arrive when one of them fails.
    co_await std::move(songs);
    co_await std::move(albums);
    co_await std::move(artists);
    co_await std::move(playlists);
    setLoading(false);
}

QCoro::Task<> LibrarySettingsModel::loadCount(ServerConfigPtr config, CountKind kind)
{
    std::optional<qint64> total;
    try {
        total = co_await m_lifetime.guarded(libraryServerTotal(*config->api(), static_cast<int>(kind)));
    } catch (const OwnerGone&) {
        throw;
    } catch (...) {
        // The count stays as it was.
        logWarning(QStringLiteral("library count error: ") + errorText(std::current_exception()));
        co_return;
    }
    // A server that reports no total leaves the earlier count standing.
    if (!total)
        co_return;
    // Fetched after the wait, because other lookups in the hash meanwhile could insert entries and
    // make an older reference invalid.
    LibraryCounts& counts = m_library->countsOf(config->id());
    switch (kind) {
    case CountKind::songs: counts.songs = total; break;
    case CountKind::albums: counts.albums = total; break;
    case CountKind::artists: counts.artists = total; break;
    case CountKind::playlists: counts.playlists = total; break;
    }
    emit changed();
}

void LibrarySettingsModel::setLoading(bool loading)
{
    // Callers may set the same state repeatedly, as openTask and loadLibraryCounts do, without
    // extra refreshes.
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit changed();
}

void LibrarySettingsModel::save(const ServerConfigPtr& config)
{
    // The caller has already changed the shared record in place, and saveServers writes from the
    // settings, so the argument is not needed.
    Q_UNUSED(config);
    m_library->saveServers();
    emit changed();
}

QString LibrarySettingsModel::title() const
{
    const ServerConfigPtr config = record();
    if (!config)
        return kLibSettingsLibrary.text();
    if (config->nickname && !config->nickname->isEmpty())
        return *config->nickname;
    return serverTypeDisplayName(config->serverType);
}

QString LibrarySettingsModel::logo() const
{
    const ServerConfigPtr config = record();
    return config ? QStringLiteral("qrc:/Vantelo/ui/login/logos/%1.svg").arg(serverTypeName(config->serverType))
                  : QString();
}

QString LibrarySettingsModel::kindAndVersion() const
{
    const ServerConfigPtr config = record();
    const QString kind = config ? serverTypeDisplayName(config->serverType) : kLibSettingsUnknown.text();
    const std::optional<QString> version = config && config->info ? config->info->serverVersion : std::nullopt;
    // Kind and version fall back separately, so a known server without a version shows its kind
    // followed by the text for unknown.
    return kind + u' ' + (version && !version->isEmpty() ? *version : kLibSettingsUnknown.text());
}

std::optional<LibraryCounts> LibrarySettingsModel::counts() const
{
    // countsOf inserts an entry for an id it has not seen, so unknown servers are turned away
    // first.
    if (!m_library || !record())
        return std::nullopt;
    return m_library->countsOf(m_serverId);
}

QString LibrarySettingsModel::countText(std::optional<qint64> LibraryCounts::*field) const
{
    const std::optional<LibraryCounts> known = counts();
    // Tests whether a count is present, not its value: a count of 0 shows as 0, and only a missing
    // one shows as unknown.
    return known && (*known.*field) ? QString::number(*(*known.*field)) : kLibSettingsUnknown.text();
}

QString LibrarySettingsModel::songCount() const { return countText(&LibraryCounts::songs); }
QString LibrarySettingsModel::albumCount() const { return countText(&LibraryCounts::albums); }
QString LibrarySettingsModel::artistCount() const { return countText(&LibraryCounts::artists); }
QString LibrarySettingsModel::playlistCount() const { return countText(&LibraryCounts::playlists); }

bool LibrarySettingsModel::inUse() const
{
    if (!m_library || m_serverId.isEmpty())
        return false;
    // Compares ids alone. The library list additionally asks for a live client before it marks a
    // row.
    const ServerConfigPtr current = currentServerRecord(m_library->servers());
    return current && current->id() == m_serverId;
}

QString LibrarySettingsModel::username() const
{
    const ServerConfigPtr config = record();
    const ServerCredentials* credentials = config ? currentCredentials(*config) : nullptr;
    return credentials && !credentials->username.isEmpty() ? credentials->username : kLibSettingsUnknown.text();
}

bool LibrarySettingsModel::showSync() const
{
    if (!inUse())
        return false;
    const ServerConfigPtr current = currentServerRecord(m_library->servers());
    // Syncing is offered for the library in use while it is not in direct mode.
    return current && !current->directMode;
}

QString LibrarySettingsModel::syncText() const
{
    return (m_library && m_library->syncing() ? kLibSettingsCancelSync : kLibSettingsSyncNow).text();
}

bool LibrarySettingsModel::directMode() const
{
    const ServerConfigPtr config = record();
    return config && config->directMode;
}

bool LibrarySettingsModel::showSection() const
{
    const ServerConfigPtr config = record();
    return config && config->sections && !config->sections->isEmpty();
}

QVariantList LibrarySettingsModel::sectionChoices() const
{
    const ServerConfigPtr config = record();
    QVariantList choices;
    if (!config)
        return choices;
    const QList<std::optional<QString>> keys = librarySectionKeysOf(*config);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QString label = kLibSettingsAllSections.text();
        if (keys[i]) {
            for (const MSSection& section : *config->sections)
                if (section.key == *keys[i] && !section.title.isEmpty())
                    label = section.title;
        }
        // The value is the position in the key list, which chooseSection takes as its index.
        choices.append(QVariantMap{{QStringLiteral("value"), int(i)}, {QStringLiteral("label"), label}});
    }
    return choices;
}

int LibrarySettingsModel::selectedSection() const
{
    const ServerConfigPtr config = record();
    if (!config)
        return -1;
    const QList<std::optional<QString>> keys = librarySectionKeysOf(*config);
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (keys[i] == config->selectedSectionKey)
            return int(i);
    return -1;
}

QString LibrarySettingsModel::alias() const
{
    const ServerConfigPtr config = record();
    return config && config->nickname && !config->nickname->isEmpty() ? *config->nickname : kLibSettingsNotSet.text();
}

QString LibrarySettingsModel::serverUrl() const
{
    const ServerConfigPtr config = record();
    if (!config || !config->api())
        return kLibSettingsUnknown.text();
    const QString url = config->api()->baseUrl();
    return url.isEmpty() ? kLibSettingsUnknown.text() : url;
}

void LibrarySettingsModel::refresh()
{
    // Forced, since the counts kept from an earlier load would otherwise end it at once.
    if (m_library)
        startLogged(loadLibraryCounts(true), "library counts");
}

void LibrarySettingsModel::copyUsername()
{
    if (record())
        copyToClipboard(username());
}

void LibrarySettingsModel::toggleSync()
{
    const ServerConfigPtr config = record();
    // Syncing is limited to the library in use, matching showSync.
    if (!config || !inUse())
        return;
    if (m_library->syncing())
        m_library->actions().backgroundTask(CancelServerDataSyncEvent{config->id()});
    else
        m_library->actions().backgroundTask(StartServerDataSyncEvent{true, config});
}

void LibrarySettingsModel::setDirectMode(bool on)
{
    const ServerConfigPtr config = record();
    if (!config)
        return;
    config->directMode = on;
    save(config);
    // The setting is stored for another library too, but the running session has nothing to reload
    // then.
    if (!inUse())
        return;
    m_library->actions().refreshLibraryInfo();
    // Turning direct mode off asks the user about a sync; confirmSync starts it if they agree.
    if (!on)
        emit syncPromptWanted();
}

void LibrarySettingsModel::confirmSync()
{
    if (const ServerConfigPtr config = record())
        m_library->actions().backgroundTask(StartServerDataSyncEvent{true, config});
}

void LibrarySettingsModel::chooseSection(int index) { startLogged(chooseSectionTask(index), "library section"); }

QCoro::Task<> LibrarySettingsModel::chooseSectionTask(int index)
{
    const ServerConfigPtr config = record();
    if (!config)
        co_return;
    const QList<std::optional<QString>> keys = librarySectionKeysOf(*config);
    // Choosing the selected section again stops here, before the queue would be cleared for
    // nothing.
    if (index < 0 || index >= keys.size() || keys[index] == config->selectedSectionKey)
        co_return;
    config->selectedSectionKey = keys[index];
    save(config);
    // Read once and kept, so the steps after the waits act on the library that was in use when the
    // choice was made.
    const bool current = inUse();
    // Only the library in use plays from its section; another one keeps the queue.
    if (current)
        co_await m_lifetime.guarded(leaveLibrary());
    emit changed();
    // Started without waiting, so the counts load while the home page is prepared. It is forced
    // because the cached album count would make it return at once.
    startLogged(loadLibraryCounts(true), "library counts");
    if (!current)
        co_return;
    if (config->directMode) {
        m_library->actions().homeData(kLoadPlaylistsAndRecommend);
    } else {
        // The live client names its section itself. Without a client the chosen key is used, and
        // the choice of all sections, which has no key, becomes default.
        const QString sectionId =
            config->api() ? config->api()->currentSectionId() : keys[index].value_or(QStringLiteral("default"));
        const qint64 rows =
            co_await m_lifetime.guarded(SongQueries(m_library->database()).countLocalSongs(config->id(), sectionId));
        // No local songs for this section means there is nothing to show yet, so a sync starts; a
        // single stored row is enough to load the home data instead.
        if (rows == 0)
            m_library->actions().backgroundTask(StartServerDataSyncEvent{true, config});
        else
            m_library->actions().homeData(kLoadPlaylistsAndRecommend);
    }
    emit homePromptWanted();
}

void LibrarySettingsModel::goHome()
{
    if (m_services)
        m_services->router().go(QStringLiteral("/"));
}

QCoro::Task<> LibrarySettingsModel::leaveLibrary()
{
    // An unset std::function throws when called, so it is tested first.
    if (m_library->actions().stopAndClearPlayback)
        co_await m_library->actions().stopAndClearPlayback();
}

void LibrarySettingsModel::useLibrary() { startLogged(useLibraryTask(), "use library"); }

QCoro::Task<> LibrarySettingsModel::useLibraryTask()
{
    if (!m_library || !record())
        co_return;
    const ServerConfigPtr old = currentServerRecord(m_library->servers());
    // Taken before currentServerId changes, as the restart event needs the library being left.
    const std::optional<QString> oldId = old ? std::optional<QString>(old->id()) : std::nullopt;
    const ClientDevicePtr device = m_library->servers().clientDevice();
    if (device && device->server(m_serverId)) {
        device->currentServerId = m_serverId;
        device->notifyChanged();
    }
    // Playback of the old library is stopped and its queue cleared before the restart begins.
    co_await m_lifetime.guarded(leaveLibrary());
    m_library->actions().restartApp(RestartAppEvent{true, true, oldId});
}

void LibrarySettingsModel::deleteLibrary() { startLogged(deleteLibraryTask(), "delete library"); }

QCoro::Task<> LibrarySettingsModel::deleteLibraryTask()
{
    const ServerConfigPtr config = record();
    if (!config)
        co_return;
    // Copied because the id is still needed after the record has been removed from the device.
    const QString id = config->id();
    const LibraryPageActions& actions = m_library->actions();
    {
        LoadingGuard loading = showLoading();
        // Has to be read before the removal below, which can move currentServerId to another
        // library.
        const bool wasCurrent = inUse();
        // A sync still running would write this server's rows back.
        actions.backgroundTask(CancelServerDataSyncEvent{id});
        try {
            if (wasCurrent)
                co_await m_lifetime.guarded(leaveLibrary());
            // The stored data goes first and the list entry later. If this step throws, the entry
            // is still there to try again with.
            co_await m_lifetime.guarded(deleteServerData(m_library->database(), id));
        } catch (const OwnerGone&) {
            throw;
        } catch (...) {
            // The server stays listed: Delete again finishes the job.
            loading.dismiss();
            logError(QStringLiteral("删除资料库失败：") + errorText(std::current_exception()));
            showErrorToast();
            co_return;
        }
        const ClientDevicePtr device = m_library->servers().clientDevice();
        if (device) {
            device->removeServer(id);
            // Deleting the current library moves to the first one left: with A, B and C and A in
            // use, B becomes current. Deleting C leaves A in place.
            if (device->currentServerId == id)
                device->currentServerId = device->servers().isEmpty()
                                              ? std::nullopt
                                              : std::optional<QString>(device->servers().first()->id());
            device->notifyChanged();
        }
        loading.dismiss();
        const bool noneLeft = !device || !device->currentServerId;
        // Three outcomes follow. With no library left, background work and home data are cleared
        // and the connect flow opens. If the deleted one was in use, the app restarts with its
        // successor and returns early. Otherwise the page just closes below.
        if (noneLeft) {
            actions.backgroundTask(CancelServerDataSyncEvent{id});
            actions.backgroundTask(CancelOfflineModeCheckEvent{});
            actions.backgroundTask(CancelDownloadAudioEvent{});
            actions.homeData(ClearHomeDataEvent{});
            actions.showConnectFlow(false);
        } else if (wasCurrent) {
            actions.restartApp(RestartAppEvent{true, true, id});
            co_return;
        }
    }
    if (m_services)
        m_services->router().pop();
}

bool LibrarySettingsModel::open(const QString& target)
{
    if (!m_services)
        return false;
    AppRouter& router = m_services->router();
    // This target and the next need no record, so they work for an unknown server too; those after
    // the record check do not.
    if (target == QLatin1String("libraryList"))
        return router.pushNamed(QStringLiteral("libraryListSettings"));
    if (target == QLatin1String("add")) {
        if (m_library)
            m_library->actions().showConnectFlow(true);
        return true;
    }
    if (!record())
        return false;
    const QVariantMap id{{QStringLiteral("id"), m_serverId}};
    if (target == QLatin1String("password"))
        return router.pushNamed(QStringLiteral("libraryPasswordSettings"), id);
    if (target == QLatin1String("alias"))
        return router.pushNamed(QStringLiteral("libraryNicknameSettings"), id);
    if (target == QLatin1String("hosts")) {
        // In TV mode the connection page is not opened; a warning appears and the call answers
        // false.
        if (m_services->tvMode()) {
            showWarningToast(kLibSettingsUnavailable.text());
            return false;
        }
        // The connection page gets this page's orderer as the route's extra object, so both work
        // on the same lines.
        return router.pushNamed(QStringLiteral("libraryHostSettings"), {}, {},
                                QVariant::fromValue(static_cast<QObject*>(orderer())));
    }
    return false;
}

} // namespace vantelo
