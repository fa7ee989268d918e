/*
 * Turns the ids in a route's query into a list of track artists and a list of album artists, and
 * opens the page of a listed one. The setters both call start(), which runs load() once; load()
 * looks up ids and names and has resolve() fetch the artists into the member lists. The changed()
 * signal follows each list, so the first can be shown while the second is still being fetched.
 */
#include "ui/artists/SelectArtistModel.h"

#include "core/async/StartLogged.h"
#include "core/text/Message.h"
#include "library/artists/ArtistDetail.h"
#include "library/artists/ArtistPages.h"
#include "library/covers/CoverRequests.h"
#include "server/clients/MusicServerApi.h"
#include "server/records/ServerConfig.h"
#include "server/registry/ServerRegistry.h"
#include "ui/artists/ArtistPageRoute.h"
#include "ui/router/RouteArguments.h"
#include "ui/widgets/covers/CoverServices.h"

#include <algorithm>

namespace vantelo {

namespace {

const Message kSelectTrackArtists{"selectArtistTracks", "歌手", "歌手", "Artista", "Artist"};
const Message kSelectAlbumArtists{"selectArtistAlbumArtists", "专辑艺术家", "專輯藝術家", "Artista del álbum", "Album Artist"};

// The narrowest cell; cells stretch to fill the row.
constexpr double kArtistCellWidth = 108;
// Taken off the width before the columns are worked out: a width of 400 leaves 368 for cells.
constexpr double kArtistGridPadding = 32;

} // namespace

SelectArtistModel::SelectArtistModel(QObject* parent) : QObject(parent) {}

void SelectArtistModel::setServices(SongsPageServices* services)
{
    if (services == m_services)
        return;
    m_services = services;
    emit inputsChanged();
    start();
}

void SelectArtistModel::setQuery(const QVariantMap& query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit inputsChanged();
    start();
}

// Once, when both inputs are set: the page reads its route once.
void SelectArtistModel::start()
{
    // Whichever setter comes second gets past this check, so their order does not matter. An empty
    // query counts as not set, and a query changed after the start is not loaded.
    if (m_started || !m_services || m_query.isEmpty())
        return;
    m_started = true;
    RouteParameters parameters;
    for (auto it = m_query.begin(); it != m_query.end(); ++it)
        parameters.insert(it.key(), it.value().toString());
    const SelectArtistArgs args = selectArtistArgs(parameters);
    startLogged(load(args.songId, args.albumId, args.onlyLoadAlbumArtist), "selectArtist");
}

QCoro::Task<> SelectArtistModel::load(std::optional<QString> songId, std::optional<QString> albumId,
                                      std::optional<bool> only)
{
    const LifeGuard guard = m_lifetime.guard();
    m_loading = true;
    emit changed();
    std::optional<NamedArtists> named;
    try {
        named = co_await guarded(guard, loadNamedArtists(m_services->servers(), m_services->database(),
                                                         std::move(songId), std::move(albumId)));
        // The flag has three states: unset loads both lists, true only the album artists, false
        // only the track artists.
        if (named && only != true) {
            co_await guarded(guard, resolve(named->artistIds, named->artists, &m_artists));
            emit changed();
        }
        // Runs after the track artists are in, so listed() can already see them and an artist
        // named in both roles is not fetched again.
        if (named && only != false) {
            co_await guarded(guard, resolve(named->albumArtistIds, named->albumArtists, &m_albumArtists));
            emit changed();
        }
    } catch (const OwnerGone&) {
        co_return;  // the page was left: later results are dropped
    }
    m_loading = false;
    emit changed();
}

// The lists are taken by value, so the coroutine owns its copies while it is suspended.
QCoro::Task<> SelectArtistModel::resolve(QStringList ids, QStringList names, QList<ArtistEntity>* into)
{
    const ServerConfigPtr record = m_services ? currentServerRecord(m_services->servers()) : nullptr;
    MusicServerApi* client = record ? record->api() : nullptr;
    if (!client)
        co_return;
    const LifeGuard guard = m_lifetime.guard();
    // Names are matched to ids by position; value() gives an empty name where the names run out
    // first.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        // Looks in both lists, which also skips an id repeated within one of them.
        if (listed(ids[i]))
            continue;
        // One after another; an artist the server does not give is skipped
        // (the fetch logs its failure).
        const std::optional<ArtistEntity> artist = co_await guarded(
            guard, artistDetailExt(*client, m_services->database(), ids[i], names.value(i)));
        // The target is a member list of this model, so it is written only after the guarded wait
        // has returned normally.
        if (artist)
            into->append(*artist);
    }
}

bool SelectArtistModel::listed(const QString& itemId) const
{
    const auto has = [&itemId](const ArtistEntity& artist) { return artist.itemId == itemId; };
    return std::ranges::any_of(m_artists, has) || std::ranges::any_of(m_albumArtists, has);
}

QVariantList SelectArtistModel::entriesOf(const QList<ArtistEntity>& artists) const
{
    QVariantList entries;
    for (const ArtistEntity& artist : artists)
        entries.append(QVariantMap{
            {QStringLiteral("name"), artist.name},
            {QStringLiteral("cover"),
             m_services ? coverVariant(coverOf(artist, m_services->servers())) : QVariant()}});
    return entries;
}

void SelectArtistModel::open(int section, int index) const
{
    // Any section other than AlbumArtists picks from the track artists; an index out of range
    // opens nothing.
    const QList<ArtistEntity>& list = section == AlbumArtists ? m_albumArtists : m_artists;
    if (index >= 0 && index < list.size() && m_services && m_services->shell())
        openArtistPage(m_services->shell()->router, list.at(index));
}

CoverGridMetrics SelectArtistModel::gridMetrics(double width)
{
    return coverGridMetrics(width - kArtistGridPadding, kArtistCellWidth);
}

} // namespace vantelo
