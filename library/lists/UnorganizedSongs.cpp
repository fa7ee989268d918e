/*
 * Groups pointers to the songs by folder depth in one pass, then copies out each group smaller
 * than the largest, so the order of the result follows the order in which depths first appeared.
 */
#include "library/lists/UnorganizedSongs.h"

#include <QHash>
#include <algorithm>

namespace vantelo {

namespace {

constexpr qsizetype kFewestSongsForDepthCheck = 10;

} // namespace

std::optional<qsizetype> pathDepth(const std::optional<QString>& path)
{
    if (!path || path->trimmed().isEmpty())
        return std::nullopt;
    return QString(*path).replace(u'\\', u'/').count(u'/') + 1;
}

QList<SongEntity> findUnorganizedSongs(const QList<SongEntity>& songs)
{
    if (songs.size() < kFewestSongsForDepthCheck)
        return {};
    QHash<qsizetype, qsizetype> slotOfDepth;
    QList<QList<const SongEntity*>> groups;
    for (const SongEntity& song : songs) {
        const std::optional<qsizetype> depth = pathDepth(song.path);
        if (!depth)
            continue;
        const auto found = slotOfDepth.constFind(*depth);
        if (found == slotOfDepth.cend()) {
            // The size before the append is the index the new group is about to get, so the insert
            // has to come first.
            slotOfDepth.insert(*depth, groups.size());
            groups.append({&song});
        } else {
            groups[*found].append(&song);
        }
    }
    if (groups.size() < 2)
        return {};
    const qsizetype largest =
        std::max_element(groups.cbegin(), groups.cend(), [](const auto& a, const auto& b) { return a.size() < b.size(); })
            ->size();
    QList<SongEntity> result;
    for (const QList<const SongEntity*>& group : std::as_const(groups)) {
        // Every group that ties for largest is left out: sizes 5, 5 and 2 yield the 2 songs, while
        // 5 and 5 yield nothing.
        if (group.size() == largest)
            continue;
        for (const SongEntity* song : group)
            result.append(*song);
    }
    return result;
}

} // namespace vantelo
