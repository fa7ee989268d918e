/*
 * Finds an artist's songs that share a title and keeps the groups, the visited ones and the
 * per-album counts as one state. Loading runs in three steps: fetch the songs, group them on a
 * worker thread, then add covers back on the holder's thread. When songs are deleted elsewhere,
 * the holder sends itself an event with the reduced groups, so that change passes through the
 * event handlers like the others. `albumSummaryText` turns the counts into short display text.
 */
#include "library/tools/DuplicateBloc.h"

#include "core/bus/AppEventBus.h"
#include "library/tools/ArtistToolSongs.h"
#include "model/events/AppEvents.h"

#include <QtConcurrent>
#include <QCoroFuture>
#include <algorithm>

namespace vantelo {

namespace {

constexpr int kAlbumSummaryLines = 5;

QList<Song> plainSongsOf(const QList<SongEntity>& songs)
{
    QList<Song> plain;
    plain.reserve(songs.size());
    for (const SongEntity& song : songs)
        plain.append(song);
    return plain;
}

struct GroupedSongs {
    QList<DuplicateGroup> groups;
    QHash<QString, int> albumCounts;
};

// Runs on a worker thread, so it may use only its argument and must not touch the registry. The
// counts cover grouped songs only: groups with albums {A, A} and {A, B} give A = 3 and B = 1.
GroupedSongs groupDuplicateSongs(const QList<SongEntity>& songs)
{
    GroupedSongs result;
    result.groups = groupSongsByTitleUncovered(plainSongsOf(songs));
    for (const DuplicateGroup& group : std::as_const(result.groups))
        for (const Song& song : group.songs)
            ++result.albumCounts[song.albumId];
    return result;
}

// The grouping on a worker thread: the UI thread only waits for it.
QCoro::Task<GroupedSongs> groupedOffThread(QList<SongEntity> songs)
{
    QFuture<GroupedSongs> future = QtConcurrent::run(&groupDuplicateSongs, std::move(songs));
    GroupedSongs result = co_await future;
    co_return result;
}

} // namespace

QString LoadDuplicateGroupsEvent::toString() const
{
    return QStringLiteral("LoadDuplicateGroupsEvent { artist: ") + printed(artist) + QStringLiteral(" }");
}

QString VisitDuplicateGroupEvent::toString() const
{
    return QStringLiteral("VisitDuplicateGroupEvent { index: ") + QString::number(index) + QStringLiteral(" }");
}

QString UpdateDuplicateGroupEvent::toString() const
{
    return QStringLiteral("UpdateDuplicateGroupEvent { group: ") + printed(group) + QStringLiteral(" }");
}

QString DuplicateState::toString() const
{
    return updated ? QStringLiteral("DuplicateGroupUpdated") : QStringLiteral("DuplicateGroupInitial");
}

DuplicateBloc::DuplicateBloc(const ServerRegistry& servers, LibraryDatabase& database, AppEventBus& bus,
                             QObject* parent)
    : Bloc(QStringLiteral("DuplicateBloc: "), DuplicateState{}, parent), m_servers(servers), m_database(database)
{
    on<LoadDuplicateGroupsEvent>([this](const LoadDuplicateGroupsEvent& event) { return onLoad(event); });
    on<VisitDuplicateGroupEvent>([this](const VisitDuplicateGroupEvent& event) {
        DuplicateState next = state();
        next.updated = true;
        // The other fields are copied from the current state, so a visit leaves groups and counts
        // as they are.
        next.visitedIndices.insert(event.index);
        emitState(std::move(next));
    });
    on<UpdateDuplicateGroupEvent>([this](const UpdateDuplicateGroupEvent& event) {
        DuplicateState next = state();
        next.updated = true;
        // Replaces the groups only; the album counts stay those of the last load.
        next.groups = event.group;
        emitState(std::move(next));
    });
    bus.eventsOfType<SongsDeletedEvent>().listen(
        this, [this](const SongsDeletedEvent& event) { dropDeletedSongs(event.itemIds); });
}

// The event is taken by value because the coroutine still needs it after the handler that received
// the reference has returned.
QCoro::Task<> DuplicateBloc::onLoad(LoadDuplicateGroupsEvent event)
{
    QList<SongEntity> songs = co_await guarded(artistSongsByRating(m_servers, m_database, event.artist));
    // The covers read the registry, so they are added here, on the holder's thread.
    GroupedSongs grouped = co_await guarded(groupedOffThread(std::move(songs)));
    addGroupCovers(grouped.groups, m_servers);
    // Read only after both waits, so a visit recorded while loading is not overwritten by an older
    // copy of the state.
    DuplicateState next = state();
    next.updated = true;
    next.groups = std::move(grouped.groups);
    next.albumCounts = std::move(grouped.albumCounts);
    emitState(std::move(next));
}

void DuplicateBloc::dropDeletedSongs(const QStringList& itemIds)
{
    if (itemIds.isEmpty())
        return;
    const QSet<QString> deleted(itemIds.cbegin(), itemIds.cend());
    // A copy: removing songs from it leaves the current state untouched until the event is
    // handled.
    QList<DuplicateGroup> groups = state().groups;
    // A group that loses songs stays in the list, even when it becomes empty, so the other groups
    // keep their indices.
    for (DuplicateGroup& group : groups)
        group.songs.removeIf([&deleted](const Song& song) { return deleted.contains(song.id); });
    add(UpdateDuplicateGroupEvent{std::move(groups)});
}

// Lists the albums of `songs` with their numbers from `albumCounts`, not with how often they occur
// in `songs`. Counts A = 2, B = 5 and C = 2 for songs in the order A, B, C give "B: 5", "A: 2",
// "C: 2", one per line.
QString albumSummaryText(const QList<Song>& songs, const QHash<QString, int>& albumCounts)
{
    struct Entry {
        QString albumId;
        QString name;
        int count;
    };
    QList<Entry> entries;
    for (const Song& song : songs) {
        const auto count = albumCounts.constFind(song.albumId);
        // An album without a count gets no line.
        if (count == albumCounts.cend())
            continue;
        // Albums are told apart by id, so two with the same name get separate lines. If songs of
        // one album spell its name differently, the last spelling is used.
        const auto same = std::find_if(entries.begin(), entries.end(),
                                       [&song](const Entry& entry) { return entry.albumId == song.albumId; });
        if (same != entries.end())
            same->name = song.album;
        else
            entries.append({song.albumId, song.album, *count});
    }
    // Stable, so albums with equal counts stay in the order in which the songs first named them.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.count > b.count; });
    QStringList lines;
    // `first` requires a length within the list, hence the minimum: 3 entries give 3 lines, 8 give
    // 5.
    for (const Entry& entry : std::as_const(entries).first(std::min<qsizetype>(entries.size(), kAlbumSummaryLines)))
        lines << entry.name + QStringLiteral(": ") + QString::number(entry.count);
    return lines.join(u'\n');
}

} // namespace vantelo
