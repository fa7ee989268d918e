/*
 * Pages through the server's radio stations and turns them into list rows and a play queue.
 * startLoad() is the way in for the first page, scrolling, a new keyword and retry(); it starts
 * loadStationPage(), which appends one page and moves m_nextPage on. m_generation ties each load
 * to the search it began under, so an answer from before a restart changes nothing. The flags
 * m_loading, m_failed and m_hasMore decide together whether a view may ask for more.
 */
#include "ui/details/RadioPageModel.h"

#include "core/async/StartLogged.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "core/platform/Clipboard.h"
#include "core/platform/ExternalLinks.h"
#include "core/settings/SettingsSections.h"
#include "core/text/Message.h"
#include "playback/service/PlayServiceBloc.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "ui/widgets/songlist/SongsPageServices.h"


namespace vantelo {

namespace {

// The row menu; the page's title is the route's ("Radio" in Spanish too: a
// plain word there, not the product's name).
const Message kHomePage{"radioHomePage", "首页", "首頁", "Inicio", "Home Page"};
const Message kCopyStreamUrl{"radioCopyStreamUrl", "复制推流地址", "複製推流地址", "Copiar URL de transmisión",
                             "Copy Stream URL"};

// Drops the bool result, giving the Task<> handed to startLogged().
QCoro::Task<> loadQuietly(RadioPageModel& model) { co_await model.loadStationPage(); }

} // namespace

RadioPageModel::RadioPageModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

RadioPageModel::~RadioPageModel() = default;

int RadioPageModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_stations.size());
}

QVariant RadioPageModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, for which stationAt() gives null.
    const RadioStation* station = stationAt(index.row());
    if (!station || index.parent().isValid())
        return {};
    switch (role) {
    case NameRole:
        return station->name;
    case StreamUrlRole:
        return station->streamUrl;
    case HomePageRole:
        // Tells only whether there is a page to open, not its address.
        return isWebAddress(station->homePageUrl);
    case PlayableRole:
        return isWebAddress(station->streamUrl);
    default:
        return {};
    }
}

QHash<int, QByteArray> RadioPageModel::roleNames() const
{
    return {{NameRole, "name"}, {StreamUrlRole, "streamUrl"}, {HomePageRole, "homePage"}, {PlayableRole, "playable"}};
}

bool RadioPageModel::canFetchMore(const QModelIndex& parent) const
{
    // A failed page blocks scrolling from asking again at once; retry() or a new search gets past
    // it. Before QML has completed the page nothing is fetched either.
    return !parent.isValid() && m_complete && m_hasMore && !m_loading && !m_failed;
}

void RadioPageModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        startLoad();
}

void RadioPageModel::componentComplete()
{
    m_complete = true;
    startLoad();
}

SongsPageServices* RadioPageModel::services() const { return m_services; }

void RadioPageModel::setServices(SongsPageServices* services)
{
    if (services == m_services)
        return;
    m_services = services;
    emit servicesChanged();
    // Services handed over after QML completed the page: start from the top with them.
    if (m_complete)
        searchStations(m_keyword.value_or(QString()));
}

QObject* RadioPageModel::playService() const { return m_playService; }

void RadioPageModel::setPlayService(QObject* holder)
{
    auto* typed = qobject_cast<PlayServiceBloc*>(holder);
    if (typed == m_playService)
        return;
    m_playService = typed;
    emit servicesChanged();
}

void RadioPageModel::startLoad()
{
    if (!m_loading)
        startLogged(loadQuietly(*this), "radio page");
}

QCoro::Task<bool> RadioPageModel::loadStationPage()
{
    const ServerConfigPtr record = m_services ? currentServerRecord(m_services->servers()) : nullptr;
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client) {
        // Nothing to read from: the list ends empty.
        m_hasMore = false;
        emit stateChanged();
        co_return false;
    }
    // Taken before the wait and compared after it: searchStations() raises m_generation, so a
    // difference means the rows and flags now belong to a newer load.
    const quint64 generation = m_generation;
    m_failed = false;
    setLoading(true);
    PagedResult<RadioStation> answer;
    try {
        answer = co_await guarded(m_lifetime.guard(), client->listRadioStations(m_nextPage, m_keyword));
    } catch (const OwnerGone&) {
        throw;
    } catch (...) {
        if (generation != m_generation)
            co_return false;
        logError(QStringLiteral("radio page error: ") + errorText(std::current_exception()));
        // m_nextPage has not moved, so retry() asks for the same page.
        m_failed = true;
        setLoading(false);
        co_return false;
    }
    // A newer keyword started again meanwhile; its own load fills the list.
    if (generation != m_generation)
        co_return false;
    if (!answer.items.isEmpty()) {
        // The last row is inclusive: 200 rows shown and 200 more arriving insert rows 200 to 399.
        beginInsertRows({}, int(m_stations.size()), int(m_stations.size() + answer.items.size() - 1));
        m_stations.append(std::move(answer.items));
        endInsertRows();
    }
    ++m_nextPage;
    // Counted after the append: with a total of 450, 400 rows leave more to load and 450 do not.
    // An answer without a total ends the list.
    m_hasMore = answer.total.value_or(0) > m_stations.size();
    setLoading(false);
    co_return true;
}

void RadioPageModel::searchStations(const QString& text)
{
    m_keyword = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    ++m_generation;
    beginResetModel();
    m_stations.clear();
    endResetModel();
    m_nextPage = 1;
    m_hasMore = true;
    m_failed = false;
    // An earlier load may still be waiting; clearing its flag lets startLoad() below begin, as it
    // refuses while m_loading is set.
    m_loading = false;
    emit stateChanged();
    startLoad();
}

void RadioPageModel::retry()
{
    if (m_failed)
        startLoad();
}

void RadioPageModel::playRadioStation(int row)
{
    if (!m_playService || !stationAt(row))
        return;
    // Stations the player must not be handed (no http or https stream) stay out of the queue.
    QList<SongEntity> songs;
    std::optional<int> start;
    for (int i = 0; i < m_stations.size(); ++i) {
        if (!isWebAddress(m_stations[i].streamUrl))
            continue;
        // The queue index falls behind the row once a station is skipped: with row 1 unplayable, a
        // tap on row 2 starts at index 1.
        if (i == row)
            start = int(songs.size());
        songs << radioStationSong(m_stations[i]);
    }
    // Empty when the tapped station itself cannot be played; then nothing is queued.
    if (!start)
        return;
    SongListPageInfo pageInfo;
    pageInfo.type = QStringLiteral("radio");
    const PlayMode mode = m_services ? m_services->settings().playMode.get().suggestSong : PlayMode::all;
    m_playService->add(PlayServicePlayEvent{std::move(songs), pageInfo, mode, *start});
}

void RadioPageModel::openHomePage(int row) const
{
    const RadioStation* station = stationAt(row);
    if (station && isWebAddress(station->homePageUrl))
        openExternalLink(station->homePageUrl);
}

void RadioPageModel::copyStreamUrl(int row) const
{
    if (const RadioStation* station = stationAt(row))
        copyToClipboard(station->streamUrl);
}

void RadioPageModel::setLoading(bool loading)
{
    m_loading = loading;
    emit stateChanged();
}

const RadioStation* RadioPageModel::stationAt(int row) const
{
    // The pointer leads into m_stations and holds only until the list changes.
    return row >= 0 && row < m_stations.size() ? &m_stations[row] : nullptr;
}

} // namespace vantelo
