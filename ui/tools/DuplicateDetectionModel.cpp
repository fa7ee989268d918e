/*
 * Lists the groups of duplicate songs of one artist and opens the page of a group. start() turns
 * the route's query into an artist and hands it to a new bloc, whose state changes each reset the
 * model. Rows are read directly from the bloc's state, with no copy kept here. restart() drops the
 * bloc, so that the start() which setQuery() calls next loads again.
 */
#include "ui/tools/DuplicateDetectionModel.h"

#include "ui/router/AppRouter.h"
#include "ui/router/RouteArguments.h"
#include "ui/widgets/covers/CoverServices.h"
#include "ui/widgets/songlist/SongsPageServices.h"

namespace vantelo {

namespace {

constexpr qsizetype kLargestBadgeCount = 9;

} // namespace

// The limit itself is still shown as a number: 9 gives "9", 10 gives "9+".
QString duplicateBadgeText(qsizetype songs)
{
    return songs > kLargestBadgeCount ? QStringLiteral("9+") : QString::number(songs);
}

DuplicateDetectionModel::DuplicateDetectionModel(QObject* parent) : ToolPageModel(parent) {}

DuplicateDetectionModel::~DuplicateDetectionModel() = default;

int DuplicateDetectionModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_bloc ? 0 : int(m_bloc->state().groups.size());
}

QVariant DuplicateDetectionModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DuplicateGroup& group = m_bloc->state().groups.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return group.title;
    case CoverRole: return coverVariant(group.cover);
    case BadgeRole: return duplicateBadgeText(group.songs.size());
    case VisitedRole: return m_bloc->state().visitedIndices.contains(index.row());
    default: return {};
    }
}

QHash<int, QByteArray> DuplicateDetectionModel::roleNames() const
{
    return {{TitleRole, "title"}, {CoverRole, "cover"}, {BadgeRole, "badge"}, {VisitedRole, "visited"}};
}

void DuplicateDetectionModel::restart()
{
    // A page kept for its route may be shown again for another artist: it starts afresh.
    if (m_bloc) {
        // rowCount() depends on the bloc, so dropping it changes the number of rows and has to
        // happen within the reset.
        beginResetModel();
        m_bloc.reset();
        endResetModel();
        emit changed();
    }
}

// Once, when the services and the artist are known: the page loads once.
void DuplicateDetectionModel::start()
{
    if (m_bloc || !m_services || m_query.isEmpty())
        return;
    // The artist is parsed from text parameters, so each value is turned into a string first; one
    // that has no text form becomes empty.
    RouteParameters parameters;
    for (auto it = m_query.cbegin(); it != m_query.cend(); ++it)
        parameters.insert(it.key(), it.value().toString());
    m_bloc = std::make_unique<DuplicateBloc>(m_services->servers(), m_services->database(), m_services->bus());
    connect(m_bloc.get(), &BlocBase::stateChanged, this, [this] {
        // Nothing is stored between the two calls: they only make the views read the bloc's state
        // again.
        beginResetModel();
        endResetModel();
        emit changed();
    });
    m_bloc->add(LoadDuplicateGroupsEvent{artistFromQuery(parameters).artist});
}

void DuplicateDetectionModel::open(int row)
{
    if (!m_bloc || row < 0 || row >= rowCount())
        return;
    // A copy, not a reference: the event added next may change the state that holds the group, and
    // its songs are still needed afterwards.
    const DuplicateGroup group = m_bloc->state().groups.at(row);
    m_bloc->add(VisitDuplicateGroupEvent{row});
    QStringList songIds;
    for (const Song& song : group.songs)
        songIds << song.id;
    // Without a router the group has still been marked visited; only the page is not opened. The
    // ids travel as one text, so 4 and 7 become "4,7".
    if (m_router) {
        m_router->pushNamed(QStringLiteral("duplicateDetail"), {},
                            {{QStringLiteral("songIds"), songIds.join(u',')},
                             {QStringLiteral("albumText"), albumSummaryText(group.songs, m_bloc->state().albumCounts)}});
    }
}

} // namespace vantelo
