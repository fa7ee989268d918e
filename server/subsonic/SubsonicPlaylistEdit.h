#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace vantelo {

// One request of a playlist edit: its own parameters, which go before the
// shared ones (playlist id, new name, comment, public flag).
struct SubsonicPlaylistEditStep {
    enum class Kind { details, additions, removals };
    Kind kind = Kind::details;
    QList<std::pair<QString, QString>> parameters; // "songIdToAdd" or "songIndexToRemove" pairs

    bool operator==(const SubsonicPlaylistEditStep&) const = default;
};

// Splits an edit into the requests of "rest/updatePlaylist", at most 20 song
// changes each and never both kinds in one. Additions go first, in their
// order: they append, so they never move an existing entry. Removal positions
// count in the playlist as it was before the edit; servers apply each
// request's positions one after another and every request to the list the
// previous one left, so the positions are sent highest first, each one once:
// removing a later entry never moves an earlier one. An edit without song
// changes is one request with the playlist's new details.
QList<SubsonicPlaylistEditStep> planSubsonicPlaylistEdit(const QStringList& songIdsToAdd,
                                                         const QList<qint64>& positionsToRemove);

inline constexpr int kSubsonicPlaylistChangesPerRequest = 20;

} // namespace vantelo
