/*
 * Backs the genre page: it takes services, router and genre as inputs, and on completion creates a
 * loader that fetches the genre's albums and artists. Each change the loader reports is turned
 * into cards for the two rows. Taps come back as row numbers, which are looked up in the loader's
 * lists and passed to the router as routes. Inputs set after completion do not start another load.
 */
#include "ui/genres/GenreDetailModel.h"

#include "core/async/StartLogged.h"
#include "core/logging/Log.h"
#include "core/text/Message.h"
#include "library/artists/ArtistPages.h"
#include "library/covers/CoverRequests.h"
#include "playback/queue/SongListPageInfo.h"
#include "server/registry/ServerRegistry.h"
#include "ui/genres/GenreRoutes.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/GenreTitle.h"
#include "ui/widgets/covers/CoverServices.h"
#include "ui/widgets/songlist/NowPlayingHandOff.h"
#include "ui/widgets/songlist/SongListOpeners.h"
#include "ui/widgets/songlist/SongsPageServices.h"

namespace vantelo {

namespace {

// Texts of the page's sections, read from QML as L10n.texts.<id>.
const Message kArtists{"genreArtists", "歌手", "歌手", "Artistas", "Artists"};
const Message kMultiSelect{"genreMultiSelect", "多选", "多選", "Selección múltiple", "Multi Select"};

struct SizeRow {
    const char* name;
    int normal;
    int tv;
};

// Each row gives the name, the normal size and the TV size; genreDetailSizes() picks one, so
// "artistImage" is 40 normally and 72 on TV.
const SizeRow kSizes[] = {
    {"sectionFont", 16, 24},     {"sectionPaddingH", 16, 24}, {"sectionPaddingV", 8, 8},
    {"artistRowHeight", 120, 160}, {"artistCardWidth", 70, 100},
    {"artistImage", 40, 72},     {"albumRowHeight", 140, 180}, {"albumCardWidth", 90, 120},
    {"albumRadius", 5, 6},       {"albumSpacing", 16, 16},
};

} // namespace

QVariantMap genreDetailSizes(bool tv)
{
    QVariantMap sizes;
    for (const SizeRow& row : kSizes)
        sizes.insert(QString::fromLatin1(row.name), tv ? row.tv : row.normal);
    return sizes;
}

GenreDetailModel::GenreDetailModel(QObject* parent) : QObject(parent), m_nowPlaying(new NowPlayingHandOff(this)) {}

GenreDetailModel::~GenreDetailModel() = default;

QObject* GenreDetailModel::servicesObject() const { return m_services; }

void GenreDetailModel::setServicesObject(QObject* services)
{
    auto* typed = qobject_cast<SongsPageServices*>(services);
    if (typed == m_services)
        return;
    m_services = typed;
    emit inputsChanged();
}

QObject* GenreDetailModel::routerObject() const { return m_router; }

void GenreDetailModel::setRouterObject(QObject* router)
{
    auto* typed = qobject_cast<AppRouter*>(router);
    if (typed == m_router)
        return;
    m_router = typed;
    emit inputsChanged();
}

// Has no check for an equal value, so each assignment emits. A value that is no genre leaves
// m_genre empty: the title is blank, the query is empty and nothing loads.
void GenreDetailModel::setGenreObject(const QVariant& genre)
{
    m_genreObject = genre;
    m_genre = genreFromRouteExtra(genre);
    // The route builder hands only genres here: anything else is the caller's fault.
    if (!m_genre && genre.isValid() && !genre.isNull())
        logWarning(QStringLiteral("genre page opened without a genre"));
    emit inputsChanged();
}

void GenreDetailModel::setTv(bool tv)
{
    if (tv == m_tv)
        return;
    m_tv = tv;
    emit inputsChanged();
}

void GenreDetailModel::setPageVisible(bool visible)
{
    if (visible == m_pageVisible)
        return;
    m_pageVisible = visible;
    emit inputsChanged();
}

QString GenreDetailModel::title() const { return m_genre ? genreTitle(m_genre->name) : QString(); }

QVariantMap GenreDetailModel::songsQuery() const
{
    if (!m_genre)
        return {};
    SongListPageInfo info;
    info.type = QStringLiteral("genre");
    info.id = m_genre->id;
    QVariantMap query;
    const QMap<QString, QString> args = songListPageArgs(info);
    for (auto it = args.begin(); it != args.end(); ++it)
        query.insert(it.key(), it.value());
    return query;
}

// QML calls this once the initial properties are set, so the checks below see the final inputs
// whatever order they were assigned in.
void GenreDetailModel::componentComplete()
{
    // The callback reads m_pageVisible at each call, so a later setPageVisible() counts without
    // starting the hand-off again.
    if (!m_tv)
        m_nowPlaying->start(m_services, [this] { return m_pageVisible; });
    if (!m_services || !m_genre || !currentServerEntry(m_services->servers()))
        return;
    m_loader = new GenrePageModel(m_services->servers(), m_services->database(), m_genre->id, this);
    // Connected before the loads start, because a QCoro task runs at once up to its first
    // suspension and a change reported there would be lost.
    connect(m_loader, &GenrePageModel::changed, this, &GenreDetailModel::showLoaded);
    startLogged(m_loader->loadAlbums(), "loadGenreDetail albums");
    startLogged(m_loader->loadArtists(), "loadGenreDetail artists");
}

// Runs for a change from either load and rebuilds both rows from what the loader holds. Cards keep
// the loader's order, which openArtist() and openAlbum() rely on when they use a card's row as
// index. Album artists "A" and "B" become the subtitle "A/B"; artist cards have none.
void GenreDetailModel::showLoaded()
{
    const ServerRegistry& servers = m_services->servers();
    QList<GenreCardsModel::Card> artists;
    for (const ArtistEntity& artist : m_loader->artists())
        artists.append({artist.name, {}, coverVariant(coverOf(artist, servers))});
    QList<GenreCardsModel::Card> albums;
    for (const AlbumEntity& album : m_loader->albums())
        albums.append({album.title, album.artists.join(QLatin1Char('/')), coverVariant(coverOf(album, servers))});
    m_artists.setCards(std::move(artists));
    m_albums.setCards(std::move(albums));
}

void GenreDetailModel::openArtist(int row)
{
    // The row comes from QML, so it is checked against the loader's current list: with three
    // artists, 0 to 2 open a page and other values do nothing.
    if (!m_router || !m_loader || row < 0 || row >= m_loader->artists().size())
        return;
    m_router->pushNamed(QStringLiteral("artistInfo"), {}, {},
                        QVariantMap{{QStringLiteral("artist"), QVariant::fromValue(m_loader->artists().at(row))}});
}

void GenreDetailModel::openAlbum(int row)
{
    if (!m_router || !m_loader || row < 0 || row >= m_loader->albums().size())
        return;
    pushSongList(*m_router, albumPageInfo(m_loader->albums().at(row)));
}

void GenreDetailModel::openAlbums()
{
    if (m_router && m_genre)
        m_router->pushNamed(QStringLiteral("albums"), {}, {}, genreRouteExtra(*m_genre));
}

} // namespace vantelo
