/*
 * Turns a playlist edit into an ordered list of requests, additions before removals, both cut into
 * batches by the same helper. The steps must be sent in the order returned.
 */
#include "server/subsonic/SubsonicPlaylistEdit.h"

#include <algorithm>
#include <functional>

namespace vantelo {

QList<SubsonicPlaylistEditStep> planSubsonicPlaylistEdit(const QStringList& songIdsToAdd,
                                                         const QList<qint64>& positionsToRemove)
{
    using Kind = SubsonicPlaylistEditStep::Kind;
    if (songIdsToAdd.isEmpty() && positionsToRemove.isEmpty())
        return {SubsonicPlaylistEditStep{}};

    QList<SubsonicPlaylistEditStep> steps;
    auto addInBatches = [&](Kind kind, const QString& key, const QStringList& values) {
        // 45 values become steps of 20, 20 and 5; an empty list adds no step.
        for (qsizetype start = 0; start < values.size(); start += kSubsonicPlaylistChangesPerRequest) {
            SubsonicPlaylistEditStep step{kind, {}};
            for (const QString& value : values.mid(start, kSubsonicPlaylistChangesPerRequest))
                step.parameters.emplaceBack(key, value);
            steps << step;
        }
    };
    addInBatches(Kind::additions, QStringLiteral("songIdToAdd"), songIdsToAdd);

    QList<qint64> positions = positionsToRemove;
    // Sorting comes first because std::unique drops only neighboring duplicates. Positions 2, 5, 5
    // become 5, 2; sent as 2 first, the entry at 5 would have moved to 4.
    std::sort(positions.begin(), positions.end(), std::greater<>());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    QStringList removals;
    for (qint64 position : positions)
        removals << QString::number(position);
    addInBatches(Kind::removals, QStringLiteral("songIndexToRemove"), removals);
    return steps;
}

} // namespace vantelo
