/*
 * Keeps the rows of similar artists in a SimilarArtistsModel that the first load creates and this
 * object parents. load() starts the loadSimilar() coroutine, whose success ends in a model reset;
 * rowCount(), data() and open() read the artists from m_similar and hold no copy. Before the first
 * load the list is simply empty, and a load asked for while one runs is dropped.
 */
#include "ui/artists/SimilarArtistsListModel.h"

#include "core/async/StartLogged.h"
#include "core/text/Pinyin.h"
#include "library/artists/ArtistPages.h"
#include "library/covers/CoverRequests.h"
#include "ui/router/AppRouter.h"
#include "ui/widgets/covers/CoverServices.h"
#include "ui/widgets/songlist/SongsPageServices.h"

namespace vantelo {

bool SimilarArtistsListModel::loading() const { return m_similar && m_similar->loading(); }

void SimilarArtistsListModel::load()
{
    if (!services() || artistId().isEmpty() || loading())
        return;
    if (!m_similar)
        m_similar = new SimilarArtistsModel(services()->servers(), this);
    startLogged(loadSimilar(), "loadSimilarArtists");
}

QCoro::Task<> SimilarArtistsListModel::loadSimilar()
{
    m_failed = false;
    // A QCoro task begins to run when it is called, so the load is under way before stateChanged
    // makes QML read the flags again.
    QCoro::Task<> loading = m_similar->load(artistId());
    emit stateChanged();
    try {
        co_await m_lifetime.guarded(std::move(loading));
    } catch (const OwnerGone&) {
        throw;
    } catch (...) {
        m_failed = true;
        emit stateChanged();
        throw;
    }
    beginResetModel();
    endResetModel();
    emit stateChanged();
}

int SimilarArtistsListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_similar ? 0 : int(m_similar->artists().size());
}

QVariant SimilarArtistsListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // The index check passes only for a row below rowCount(), which is 0 without m_similar, so the
    // pointer is set here.
    const ArtistEntity& artist = m_similar->artists().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole: return artist.name;
    case LetterRole: return pinyinInitials(artist.name.left(1)).toUpper();
    case CoverRole: return services() ? coverVariant(coverOf(artist, services()->servers())) : QVariant();
    default: return {};
    }
}

QHash<int, QByteArray> SimilarArtistsListModel::roleNames() const
{
    return {{NameRole, "name"}, {LetterRole, "letter"}, {CoverRole, "cover"}};
}

void SimilarArtistsListModel::open(int row)
{
    if (!router() || row < 0 || row >= rowCount())
        return;
    router()->push(QStringLiteral("/artist_info"),
                   QVariantMap{{QStringLiteral("artist"), QVariant::fromValue(m_similar->artists().at(row))}});
}

} // namespace vantelo
