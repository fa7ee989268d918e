/*
 * Lists the unorganised songs of one artist from m_songs, which a single asynchronous load fills.
 * start() marks the page as started and launches load(). restart() empties the list and raises
 * m_generation, by which a load still under way learns that its result is no longer wanted. The
 * row actions go through songAt() and do nothing for a row out of range.
 */
#include "ui/tools/UnorganizedSongsModel.h"

#include "core/async/StartLogged.h"
#include "core/platform/Clipboard.h"
#include "library/tools/ArtistToolSongs.h"
#include "ui/router/AppRouter.h"
#include "ui/router/RouteArguments.h"
#include "ui/tools/ToolSongActions.h"
#include "ui/widgets/songlist/SongsPageServices.h"

namespace vantelo {

UnorganizedSongsModel::UnorganizedSongsModel(QObject* parent) : ToolPageModel(parent) {}

int UnorganizedSongsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_songs.size());
}

QVariant UnorganizedSongsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SongEntity& song = m_songs.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case HeadingRole: return toolSongHeading(song.title, song.album);
    case CreatedRole: return toolSongCreated(song.createTime);
    case PathRole: return song.path.value_or(QString());
    // A path that is present but empty counts as none, so `hasPath` is false whenever `path` is an
    // empty text.
    case HasPathRole: return song.path.has_value() && !song.path->isEmpty();
    default: return {};
    }
}

QHash<int, QByteArray> UnorganizedSongsModel::roleNames() const
{
    return {{HeadingRole, "heading"}, {CreatedRole, "created"}, {PathRole, "path"}, {HasPathRole, "hasPath"}};
}

void UnorganizedSongsModel::restart()
{
    // A page kept for its route may be shown again for another artist: it starts afresh.
    if (m_started) {
        // Cleared so that the start() which setQuery() calls after this can load again.
        m_started = false;
        ++m_generation;
        beginResetModel();
        m_songs.clear();
        m_loaded = false;
        endResetModel();
        emit changed();
    }
}

void UnorganizedSongsModel::start()
{
    if (m_started || !m_services || m_query.isEmpty())
        return;
    // Set before the load begins: a second start() during the read, such as after a change of
    // services, then returns above instead of launching another.
    m_started = true;
    RouteParameters parameters;
    for (auto it = m_query.cbegin(); it != m_query.cend(); ++it)
        parameters.insert(it.key(), it.value().toString());
    startLogged(load(artistFromQuery(parameters).artist), "loadUnorganizedSongs");
}

QCoro::Task<> UnorganizedSongsModel::load(Artist artist)
{
    const LifeGuard guard = m_lifetime.guard();
    // Has to be copied before the await; taken afterwards it would always equal m_generation and
    // the test below would never drop anything.
    const quint64 generation = m_generation;
    QList<SongEntity> songs;
    try {
        songs = co_await guarded(guard, loadUnorganizedSongs(m_services->servers(), m_services->database(),
                                                             std::move(artist)));
    } catch (const std::exception&) {
        // A failed read shows the empty list, as an empty one does.
    }
    // A load begun at generation 0 finds 1 here after a restart and leaves the list to the newer
    // load.
    if (generation != m_generation)
        co_return;  // the page moved on to another artist meanwhile
    beginResetModel();
    m_songs = std::move(songs);
    // Also set when the read failed, so `loaded` says that reading has ended, not that it worked.
    m_loaded = true;
    endResetModel();
    emit changed();
}

const SongEntity* UnorganizedSongsModel::songAt(int row) const
{
    // The pointer leads into m_songs and holds only until the next load or restart replaces the
    // list.
    return row >= 0 && row < m_songs.size() ? &m_songs[row] : nullptr;
}

void UnorganizedSongsModel::copyPath(int row) const
{
    const SongEntity* song = songAt(row);
    if (song && song->path)
        copyToClipboard(*song->path);
}

void UnorganizedSongsModel::play(int row) const
{
    if (const SongEntity* song = songAt(row))
        playToolSong(m_services, song->rowId);
}

void UnorganizedSongsModel::openDetails(int row) const
{
    if (const SongEntity* song = songAt(row))
        openToolSongDetails(m_router, song->id);
}

} // namespace vantelo
