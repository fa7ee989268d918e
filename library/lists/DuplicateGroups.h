#pragma once

#include "model/records/Song.h"
#include "server/covers/CoverResolver.h"

#include <QList>

namespace vantelo {

class ServerRegistry;

// Songs whose titles are the same once bracketed parts, blanks and case are
// set aside: the duplicate-song detection.
struct DuplicateGroup {
    QString title;  // the first song's title without bracketed parts, trimmed
    CoverRequest cover;  // the first song's
    QList<Song> songs;   // in the order given; at least two

    // "DuplicateGroup { title: " + title + " }"
    QString toString() const;
    // Same title and songs (the cover follows the first song).
    bool operator==(const DuplicateGroup& other) const { return title == other.title && songs == other.songs; }
};

// The key of a title: without "(…)", "（…）" (either kind of parenthesis at
// either end, shortest run) and white space, in lower case.
QString duplicateTitleKey(const QString& title);

// The groups of more than one song, largest first (equal sizes in the order
// their titles first appear).
QList<DuplicateGroup> groupSongsByTitle(const QList<Song>& songs, const ServerRegistry& servers);
// The same groups without their covers: it reads nothing but the songs, so
// any thread may form them; `addGroupCovers` completes them.
QList<DuplicateGroup> groupSongsByTitleUncovered(const QList<Song>& songs);
void addGroupCovers(QList<DuplicateGroup>& groups, const ServerRegistry& servers);

// Whether any two of the songs form a group.
bool hasDuplicateTitles(const QList<Song>& songs);

} // namespace vantelo
