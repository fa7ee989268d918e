/*
 * Orders two playlists for a list and prints the identifying fields of one for the log.
 */
#include "model/records/Playlist.h"

#include "model/records/ModelText.h"

namespace vantelo {

qint64 comparePlaylists(const Playlist& a, std::optional<qint64> orderOfA, const Playlist& b,
                        std::optional<qint64> orderOfB)
{
    const qint64 indexA = orderOfA.value_or(0);
    const qint64 indexB = orderOfB.value_or(0);
    // Order 2 against 5 gives -3, whatever the dates.
    if (indexA != indexB)
        return indexA - indexB;
    const qint64 createdA = a.createTime.toMSecsSinceEpoch();
    const qint64 createdB = b.createTime.toMSecsSinceEpoch();
    // Reversed on purpose of the order: `a` created at 2000 and `b` at 1000 gives -1; equal times
    // give 0.
    return createdB < createdA ? -1 : (createdB > createdA ? 1 : 0);
}

QString toString(const Playlist& playlist)
{
    modeltext::FieldList fields(QStringLiteral("Playlist("));
    fields.add("type", playlist.type)
        .add("serverId", playlist.serverId)
        .add("itemId", playlist.itemId)
        .add("name", playlist.name);
    return fields.close(QStringLiteral(")"));
}

} // namespace vantelo
