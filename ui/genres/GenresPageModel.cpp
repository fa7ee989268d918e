/*
 * Fetches the current server's genres into a list model, gives each a pair of colours and opens
 * the page of the one picked. componentComplete calls load, which checks that a fetch can run and
 * starts the coroutine fetch; that swaps in genres and colours together, so both lists keep the
 * same length and data can index either by row. setState publishes how the fetch stands, and load
 * serves again as the retry. The services must be set before the component completes or load be
 * called afterwards, since setting them starts no fetch.
 */
#include "ui/genres/GenresPageModel.h"

#include "core/async/StartLogged.h"
#include "core/logging/ErrorText.h"
#include "core/logging/Log.h"
#include "server/clients/MusicServerApi.h"
#include "server/registry/ServerRegistry.h"
#include "ui/genres/GenreRoutes.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/GenreTitle.h"
#include "ui/widgets/songlist/SongsPageServices.h"

namespace vantelo {

GenresPageModel::GenresPageModel(QObject* parent) : QAbstractListModel(parent), m_draw(unseededColourDraw()) {}

QObject* GenresPageModel::servicesObject() const { return m_services; }

void GenresPageModel::setServicesObject(QObject* services)
{
    auto* typed = qobject_cast<SongsPageServices*>(services);
    if (typed == m_services)
        return;
    m_services = typed;
    emit inputsChanged();
}

QObject* GenresPageModel::routerObject() const { return m_router; }

void GenresPageModel::setRouterObject(QObject* router)
{
    auto* typed = qobject_cast<AppRouter*>(router);
    if (typed == m_router)
        return;
    m_router = typed;
    emit inputsChanged();
}

void GenresPageModel::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit inputsChanged();
}

void GenresPageModel::setHoveredIndex(int index)
{
    if (index == m_hoveredIndex)
        return;
    const int before = m_hoveredIndex;
    m_hoveredIndex = index;
    // Only the tile left and the tile entered are announced as changed; -1, or a row past the end,
    // is skipped.
    for (const int row : {before, index})
        if (row >= 0 && row < rowCount())
            emit dataChanged(this->index(row), this->index(row), {HoveredRole});
    emit hoveredIndexChanged();
}

int GenresPageModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant GenresPageModel::data(const QModelIndex& index, int role) const
{
    // This also refuses rows beyond rowCount, which keeps the at() calls below in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return genreTitle(m_genres.at(index.row()).name);
    case FirstColourRole: return m_colours.at(index.row()).first;
    case SecondColourRole: return m_colours.at(index.row()).second;
    case HoveredRole: return index.row() == m_hoveredIndex;
    default: return {};
    }
}

QHash<int, QByteArray> GenresPageModel::roleNames() const
{
    return {{TitleRole, "title"}, {FirstColourRole, "first"}, {SecondColourRole, "second"}, {HoveredRole, "hovered"}};
}

CoverGridMetrics GenresPageModel::tileMetrics(double width) { return coverGridMetrics(width, kTileWidth, 0); }

QVariantMap GenresPageModel::gridMetrics(double width) const
{
    const CoverGridMetrics metrics = tileMetrics(width);
    return {{QStringLiteral("columns"), metrics.columns}, {QStringLiteral("tileWidth"), metrics.tileWidth}};
}

void GenresPageModel::componentComplete() { load(); }

void GenresPageModel::load()
{
    // m_loading keeps two fetches from overlapping: a QCoro task runs at once up to its first
    // wait, and fetch sets the flag before that.
    if (m_loading || !m_services || !currentServerEntry(m_services->servers()))
        return;
    startLogged(fetch(), "loadGenres");
}

void GenresPageModel::setState(bool loading, bool failed)
{
    m_loading = loading;
    m_failed = failed;
    emit stateChanged();
}

QCoro::Task<> GenresPageModel::fetch()
{
    MusicServerApi* client = currentServerEntry(m_services->servers());
    setState(true, false);
    const bool dark = m_dark;
    QList<Genre> genres;
    try {
        genres = co_await guarded(m_lifetime.guard(), client->getGenres());
    } catch (const OwnerGone&) {
        // The model is gone at this point, so no member may be touched, not even through setState.
        co_return;
    } catch (...) {
        // Shown as an error with a retry rather than a spinner that never ends.
        logError(QStringLiteral("genre list error: ") + errorText(std::current_exception()));
        setState(false, true);
        co_return;
    }
    // The colours are finished in a local list before the reset, so a view cannot meet a genre
    // that has none yet.
    QList<GenreTileColours> colours;
    colours.reserve(genres.size());
    for (qsizetype i = 0; i < genres.size(); ++i)
        colours.append(genreTileColours(dark, m_draw));
    beginResetModel();
    m_genres = std::move(genres);
    m_colours = std::move(colours);
    // The hovered row counted in the old list and would mark an unrelated tile in the new one.
    m_hoveredIndex = -1;
    endResetModel();
    // Must be set before setState emits stateChanged, because QML rereads `empty` on that signal.
    m_loaded = true;
    emit hoveredIndexChanged();
    setState(false, false);
}

void GenresPageModel::open(int row)
{
    if (!m_router || !m_services || row < 0 || row >= count())
        return;
    const ServerConfigPtr record = currentServerRecord(m_services->servers());
    if (!record)
        return;
    openGenre(*m_router, record->serverType, m_genres.at(row));
}

} // namespace vantelo
