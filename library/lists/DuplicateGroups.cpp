/*
 * Finds songs that share a title. songsByKey gathers pointers to the given songs under the key
 * from duplicateTitleKey; groupSongsByTitleUncovered copies the groups of two or more and orders
 * them by size, while hasDuplicateTitles only asks whether such a group exists. Covers are a
 * separate step because they need the server registry.
 */
#include "library/lists/DuplicateGroups.h"

#include "library/covers/CoverRequests.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace vantelo {

namespace {

const QRegularExpression& bracketedPart()
{
    // The shortest match matters with several brackets: "One (Live) Two (Remix)" loses both parts
    // but keeps "Two", which a greedy match would swallow.
    static const QRegularExpression pattern(QStringLiteral("[(（].*?[)）]"));
    return pattern;
}

// Songs per key, keys in the order first seen.
QList<QList<const Song*>> songsByKey(const QList<Song>& songs)
{
    // `slot` holds each key's index in `groups`, since QHash itself keeps no order. The grouped
    // pointers aim into `songs`, so that list must outlive the result.
    QHash<QString, qsizetype> slot;
    QList<QList<const Song*>> groups;
    for (const Song& song : songs) {
        const QString key = duplicateTitleKey(song.title);
        const auto found = slot.constFind(key);
        if (found == slot.cend()) {
            slot.insert(key, groups.size());
            groups.append({&song});
        } else {
            groups[*found].append(&song);
        }
    }
    return groups;
}

} // namespace

QString DuplicateGroup::toString() const { return QStringLiteral("DuplicateGroup { title: ") + title + QStringLiteral(" }"); }

QString duplicateTitleKey(const QString& title)
{
    static const QRegularExpression blank(QStringLiteral("\\s"), QRegularExpression::UseUnicodePropertiesOption);
    // Works on a copy, as remove() edits in place: "Hello World (Live)" and "helloworld" both
    // become "helloworld".
    QString key = title;
    key.remove(bracketedPart());
    key.remove(blank);
    return key.toLower();
}

QList<DuplicateGroup> groupSongsByTitle(const QList<Song>& songs, const ServerRegistry& servers)
{
    QList<DuplicateGroup> groups = groupSongsByTitleUncovered(songs);
    addGroupCovers(groups, servers);
    return groups;
}

void addGroupCovers(QList<DuplicateGroup>& groups, const ServerRegistry& servers)
{
    // first() needs a song in each group; groups formed by groupSongsByTitleUncovered have at
    // least two.
    for (DuplicateGroup& group : groups)
        group.cover = songCoverRequestOf(group.songs.first(), servers);
}

QList<DuplicateGroup> groupSongsByTitleUncovered(const QList<Song>& songs)
{
    QList<DuplicateGroup> groups;
    for (const QList<const Song*>& same : songsByKey(songs)) {
        if (same.size() < 2)
            continue;
        DuplicateGroup group;
        group.title = QString(same.first()->title).remove(bracketedPart()).trimmed();
        for (const Song* song : same)
            group.songs.append(*song);
        groups.append(std::move(group));
    }
    // Stability keeps ties in first-seen order: sizes 2, 3, 2 become 3, 2, 2 with the two pairs
    // unswapped.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const DuplicateGroup& a, const DuplicateGroup& b) { return a.songs.size() > b.songs.size(); });
    return groups;
}

bool hasDuplicateTitles(const QList<Song>& songs)
{
    const QList<QList<const Song*>> groups = songsByKey(songs);
    return std::any_of(groups.cbegin(), groups.cend(), [](const QList<const Song*>& same) { return same.size() > 1; });
}

} // namespace vantelo
