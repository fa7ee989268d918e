/*
 * Fetches one artist's albums in an asynchronous load and serves them to a QML grid as rows.
 * inputsSet() starts loadArtistAlbums(), which swaps the whole list in under a model reset; before
 * that the model has no rows. data() reads the list and builds covers through the services, while
 * open() pushes the song list of the chosen row.
 */
#include "ui/artists/ArtistAlbumGridModel.h"

#include "core/async/StartLogged.h"
#include "library/artists/ArtistAlbums.h"
#include "library/covers/CoverRequests.h"
#include "ui/artists/ArtistDetailTexts.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/CoverGridMetrics.h"
#include "ui/widgets/covers/CoverServices.h"
#include "ui/widgets/songlist/SongListOpeners.h"
#include "ui/widgets/songlist/SongsPageServices.h"

namespace vantelo {

namespace {

// Side padding of the grid, both sides together, and the base tile widths.
constexpr double kSidePadding = 32;
constexpr double kTileWidth = 108;
constexpr double kTvTileWidth = 120;

} // namespace

void ArtistAlbumGridModel::inputsSet()
{
    if (m_started || !services() || artistId().isEmpty())
        return;
    // Set before the load and not cleared afterwards, so later calls here start no second load,
    // even after a failed one.
    m_started = true;
    startLogged(loadArtistAlbums(), "loadArtistAlbums");
}

QCoro::Task<> ArtistAlbumGridModel::loadArtistAlbums()
{
    if (!services())
        co_return;
    m_loading = true;
    emit loadingChanged();
    QList<AlbumEntity> albums;
    try {
        // The namespace is spelled out because the bare name would find this member function.
        albums = co_await m_lifetime.guarded(
            vantelo::loadArtistAlbums(services()->servers(), services()->database(), artistId()));
    } catch (const OwnerGone&) {
        // Passed on ahead of the catch-all, so this path writes no member and sends no signal.
        throw;
    } catch (...) {
        // A failed load ends like an empty one: no spinner left turning.
        m_loading = false;
        emit loadingChanged();
        throw;
    }
    beginResetModel();
    m_albums = std::move(albums);
    m_loading = false;
    endResetModel();
    // Sent after the reset, so a listener finds the new rows and a false loading() together.
    emit loadingChanged();
    emit countChanged();
}

int ArtistAlbumGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_albums.size());
}

QVariant ArtistAlbumGridModel::data(const QModelIndex& index, int role) const
{
    // Only a top-level index within the list passes, which keeps at() below in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AlbumEntity& album = m_albums.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return album.title;
    case SubtitleRole: return album.year ? QString::number(*album.year) : msg::artistPageUnknown.text();
    case SongCountRole: return int(album.songCount);
    case CoverRole: return services() ? coverVariant(coverOf(album, services()->servers())) : QVariant();
    default: return {};
    }
}

QHash<int, QByteArray> ArtistAlbumGridModel::roleNames() const
{
    return {{TitleRole, "title"}, {SubtitleRole, "subtitle"}, {SongCountRole, "songCount"}, {CoverRole, "cover"}};
}

QVariantMap ArtistAlbumGridModel::metrics(double width, bool tv)
{
    // A body 392 wide leaves 360 for the tiles.
    const CoverGridMetrics grid = coverGridMetrics(width - kSidePadding, tv ? kTvTileWidth : kTileWidth);
    return {{QStringLiteral("columns"), grid.columns}, {QStringLiteral("tileWidth"), grid.tileWidth}};
}

void ArtistAlbumGridModel::open(int row)
{
    if (row < 0 || row >= m_albums.size() || !router())
        return;
    pushSongList(*router(), albumPageInfo(m_albums.at(row)));
}

} // namespace vantelo
