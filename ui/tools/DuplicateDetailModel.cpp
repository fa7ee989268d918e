/*
 * Shows one group of duplicate songs to QML as rows and runs the actions on them. A new query
 * passes through restart(), which drops the bloc, then start(), which builds another and asks it
 * to load. Each state change of the bloc runs refresh(), which rebuilds the command lines inside a
 * model reset. Rows come straight from the bloc's state, with m_lines and m_lineRuns kept parallel
 * to its details. Actions find their row through detailAt(), and the slow ones go on in coroutines
 * that take copies of the ids.
 */
#include "ui/tools/DuplicateDetailModel.h"

#include "app/outcome/ShowOutcome.h"
#include "core/async/StartLogged.h"
#include "core/platform/Clipboard.h"
#include "core/settings/SettingsSections.h"
#include "core/text/Toasts.h"
#include "library/songs/DeleteSongFiles.h"
#include "library/tools/DuplicateDeletion.h"
#include "store/db/SongQueries.h"
#include "ui/router/AppRouter.h"
#include "ui/router/RouteArguments.h"
#include "ui/tools/ToolSongActions.h"
#include "ui/widgets/dialogs/SongListDialogs.h"
#include "ui/widgets/songlist/SongsPageServices.h"

namespace vantelo {

DuplicateDetailModel::DuplicateDetailModel(QObject* parent) : ToolPageModel(parent) {}

DuplicateDetailModel::~DuplicateDetailModel() = default;

int DuplicateDetailModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no child rows, so a valid parent gives 0, as does the time before start()
    // has made the bloc.
    return parent.isValid() || !m_bloc ? 0 : int(m_bloc->state().details.size());
}

QVariant DuplicateDetailModel::data(const QModelIndex& index, int role) const
{
    // Refuses rows outside rowCount(). As there are no rows without a bloc, m_bloc can be
    // dereferenced below.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const DuplicateDetail& detail = m_bloc->state().details.at(row);
    const QString& line = m_lines.at(row);
    const CommandLineRuns& runs = m_lineRuns.at(row);
    switch (role) {
    case Qt::DisplayRole:
    case HeadingRole: return toolSongHeading(detail.title, detail.album);
    case CreatedRole: return toolSongCreated(detail.createTime);
    case ReasonsRole: {
        QStringList reasons;
        for (RateReason reason : detail.reasons)
            reasons << keepRuleOptions(reason, detail.playlistCount);
        return reasons;
    }
    case HasCommandRole: return detail.path.has_value();
    // The three command roles cut the line at two offsets. With prefixEnd 5 and highlightEnd 8
    // they give characters 0 to 4, 5 to 7, and 8 onwards, which together make up the whole line
    // again.
    case CommandBeforeRole: return line.left(runs.prefixEnd);
    case CommandMarkedRole: return line.mid(runs.prefixEnd, runs.highlightEnd - runs.prefixEnd);
    case CommandAfterRole: return line.mid(runs.highlightEnd);
    case CopiedRole: return m_bloc->state().copiedItemIds.contains(detail.itemId);
    case CanDeleteRole: return detail.canDelete;
    default: return {};
    }
}

QHash<int, QByteArray> DuplicateDetailModel::roleNames() const
{
    return {{HeadingRole, "heading"},
            {CreatedRole, "created"},
            {ReasonsRole, "reasons"},
            {HasCommandRole, "hasCommand"},
            {CommandBeforeRole, "commandBefore"},
            {CommandMarkedRole, "commandMarked"},
            {CommandAfterRole, "commandAfter"},
            {CopiedRole, "copied"},
            {CanDeleteRole, "canDelete"}};
}

void DuplicateDetailModel::restart()
{
    // Parsed even when there is no bloc yet: start() needs m_songIds, and QML reads the new album
    // text on the inputsChanged that setQuery() emits next.
    const DuplicateDetailArgs args = duplicateDetailArgs(m_query);
    m_songIds = args.songIds;
    m_albumText = args.albumText;
    // A page kept for its route may be shown again for another group: it starts afresh.
    if (m_bloc) {
        // The bloc goes inside the reset because rowCount() reads it: the count falls to 0 at that
        // moment.
        beginResetModel();
        m_bloc.reset();
        m_lines.clear();
        m_lineRuns.clear();
        endResetModel();
        emit changed();
    }
}

// Once, when the services and the route's parameters are known; without
// song ids the page stays empty.
void DuplicateDetailModel::start()
{
    if (m_bloc || !m_services || m_query.isEmpty())
        return;
    m_bloc = std::make_unique<DuplicateDetailBloc>(m_services->servers(), m_services->database(), m_services->bus());
    // Connected before the load event is added, so that no state change it causes is missed.
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &DuplicateDetailModel::refresh);
    if (m_songIds)
        m_bloc->add(LoadDuplicateDetailEvent{*m_songIds});
}

void DuplicateDetailModel::refresh()
{
    // A detail without a command still adds an empty string, so that entry n of m_lines belongs to
    // detail n.
    beginResetModel();
    m_lines.clear();
    for (const DuplicateDetail& detail : m_bloc->state().details)
        m_lines << copyDeleteCommand(detail).value_or(QString());
    // Worked out from all lines together, since the part in which the copies differ cannot be told
    // from one line alone.
    m_lineRuns = commandLineRuns(m_lines);
    endResetModel();
    emit changed();
}

// Gives null for a row out of range or before the bloc exists. The pointer leads into the bloc's
// state, so callers use it at once and do not keep it across an await.
const DuplicateDetail* DuplicateDetailModel::detailAt(int row) const
{
    if (!m_bloc || row < 0 || row >= m_bloc->state().details.size())
        return nullptr;
    return &m_bloc->state().details[row];
}

void DuplicateDetailModel::copyCommand(int row)
{
    const DuplicateDetail* detail = detailAt(row);
    // The text is made before the event is added, as handling the event may change the state that
    // `detail` points into.
    const std::optional<QString> command = detail ? copyDeleteCommand(*detail) : std::nullopt;
    if (!command)
        return;
    m_bloc->add(CopyDuplicateDeleteCommandEvent{detail->itemId});
    copyToClipboard(*command);
}

void DuplicateDetailModel::play(int row) const
{
    if (const DuplicateDetail* detail = detailAt(row))
        playToolSong(m_services, detail->rowId);
}

void DuplicateDetailModel::openDetails(int row) const
{
    if (const DuplicateDetail* detail = detailAt(row))
        openToolSongDetails(m_router, detail->itemId);
}

void DuplicateDetailModel::addToPlaylist(int row)
{
    if (const DuplicateDetail* detail = detailAt(row))
        startLogged(addThenReload(detail->itemId), "duplicateAddToPlaylist");
}

void DuplicateDetailModel::deleteFiles(int row)
{
    const DuplicateDetail* detail = detailAt(row);
    // canDelete is tested here too, so the rule holds even if QML calls this for a card that may
    // not be deleted.
    if (detail && detail->canDelete)
        startLogged(deleteFilesOf(detail->rowId), "duplicateDeleteFiles");
}

void DuplicateDetailModel::keep(int row)
{
    const DuplicateDetail* detail = detailAt(row);
    if (detail && detail->canDelete)
        startLogged(keepOnly(detail->rowId), "deleteOtherDuplicates");
}

// The id is taken by value: the coroutine goes on after addToPlaylist() has returned, when the
// detail it came from may be gone.
QCoro::Task<> DuplicateDetailModel::addThenReload(QString itemId)
{
    if (!m_services->shell())
        co_return;
    const LifeGuard guard = m_lifetime.guard();
    // The list is built before the await: GCC 12 rejects a braced list inside a co_await.
    const QStringList itemIds{itemId};
    co_await guarded(guard, m_services->shell()->songListDialogs.addToPlaylist(itemIds));
    // Playlist counts are read afresh.
    if (m_songIds)
        m_bloc->add(LoadDuplicateDetailEvent{*m_songIds});
}

// The dialog takes stored songs, not details, so the song is read again by its key. If it is no
// longer there, no dialog opens.
QCoro::Task<> DuplicateDetailModel::deleteFilesOf(QString rowKey)
{
    if (!m_services->shell())
        co_return;
    const LifeGuard guard = m_lifetime.guard();
    const std::optional<SongEntity> song =
        co_await guarded(guard, SongQueries(m_services->database()).querySongByKey(rowKey));
    if (!song)
        co_return;
    const QList<SongEntity> songs{*song};
    co_await guarded(guard, m_services->shell()->songListDialogs.deleteLocalFiles(songs));
}

// Reads the group's copies afresh, asks, then deletes the others. The question and the deletion
// both take `songs` with keepIndex, so the list must keep its order between the two.
QCoro::Task<> DuplicateDetailModel::keepOnly(QString rowKey)
{
    if (!m_services->shell() || !m_songIds)
        co_return;
    const LifeGuard guard = m_lifetime.guard();
    SongsPageServices* services = m_services;
    const QList<SongEntity> songs =
        co_await guarded(guard, duplicateCopies(services->servers(), services->database(), *m_songIds));
    const auto kept = std::find_if(songs.cbegin(), songs.cend(),
                                   [&rowKey](const SongEntity& song) { return song.rowId == rowKey; });
    // When the copy to keep is not among those just read, there is nothing to spare, so it stops
    // before asking or deleting.
    if (kept == songs.cend())
        co_return;
    // With keys a, b, c and b to be kept, this is 1, and a and c are the others.
    const qsizetype keepIndex = kept - songs.cbegin();
    const DuplicateDeletionQuestion question = confirmDeleteDuplicates(songs, keepIndex);
    const bool confirmed = co_await guarded(
        guard, services->shell()->songListDialogs.confirmWarning(question.title, question.content,
                                                                 question.confirmText, question.cancelText));
    if (!confirmed)
        co_return;
    // Made only after the confirmation. It lives to the end of the coroutine and so spans the
    // whole deletion.
    const LoadingGuard loading = showLoading();
    const Outcome outcome = co_await guarded(
        guard, deleteOtherDuplicates(services->servers(), services->database(), songs, keepIndex,
                                     currentSongFileFolders(services->settings().transform), services->bus(),
                                     services->shell()->player));
    showOutcome(outcome);
}

} // namespace vantelo
