#pragma once

#include "model/records/Song.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vantelo {

// The reasons that speak for keeping one copy of a duplicated song.
enum class RateReason { maxBitrate, earliestReleaseDate, loved, inPlaylist, sameAlbumName };

// What a reason adds to a copy's score.
int weightOf(RateReason reason);
// The reason in the interface language; `playlistCount` fills "Added to N playlists".
QString keepRuleOptions(RateReason reason, int playlistCount);

// One copy of a duplicated song as the detail page shows it.
struct DuplicateDetail {
    QString rowId;  // "_id"
    QString itemId;
    QString title;
    std::optional<QString> album;
    int playlistCount = 0;
    std::optional<QString> path;
    bool canDelete = false;
    std::optional<QDateTime> createTime;
    QList<RateReason> reasons;

    int score() const;
    // "DuplicateDetail{_id: …, itemId: …, title: …, playlistCount: …, reasons: […]}"
    QString toString() const;
    bool operator==(const DuplicateDetail&) const = default;
};

// The copies of one song, each with its reasons, highest score first (equal
// scores in the order given: newest first). `playlistCounts` lines up with
// `songs`.
QList<DuplicateDetail> rateDuplicates(const QList<SongEntity>& songs, const QList<int>& playlistCounts);

// The shell command that deletes the copy's file: rm -- '<path>', every "'"
// of the path written '\'' so that nothing in the path is run; none without
// a path.
std::optional<QString> copyDeleteCommand(const DuplicateDetail& detail);

// How one command line is shown: plain up to `prefixEnd`, highlighted up to
// `highlightEnd`, plain after (UTF-16 positions in the line).
struct CommandLineRuns {
    qsizetype prefixEnd = 0;
    qsizetype highlightEnd = 0;
    bool operator==(const CommandLineRuns&) const = default;
};
// Over all lines: the common prefix P and suffix S (in characters, a
// surrogate pair being one, each at most the shortest line); line k's
// highlight runs from P to max(P, length - S).
QList<CommandLineRuns> commandLineRuns(const QStringList& lines);

} // namespace vantelo
