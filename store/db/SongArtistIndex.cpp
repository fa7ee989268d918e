#include "store/db/SongArtistIndex.h"

namespace vantelo::SongArtistIndex {

namespace {

// The members of a stored slash list ("/id1/id2/") in `column` of row `row`,
// as a select of one column "value". The list's inner text is quoted as a JSON
// string (quotes, backslashes and control characters escaped, "/" left as it
// is), then every "/" becomes a string boundary: json_each reads the ids back
// exactly. Texts that are not a slash list have no members.
QString membersOf(const QString& row, const QString& column)
{
    const QString value = row + QLatin1Char('.') + column;
    return QStringLiteral("SELECT value FROM json_each('[' || replace(json_quote(substr(%1, 2, length(%1) - 2)), "
                          "'/', '\",\"') || ']') WHERE length(%1) >= 2 AND substr(%1, 1, 1) = '/' "
                          "AND substr(%1, -1) = '/'")
        .arg(value);
}

// Inserts the rows of the song `row` (a trigger's "new").
QString insertRowsOf(const QString& row)
{
    return QStringLiteral("INSERT INTO song_artist (song_id, artist_id) SELECT DISTINCT %1._id, m.value FROM (%2 UNION %3) m")
        .arg(row, membersOf(row, QStringLiteral("artist_id")), membersOf(row, QStringLiteral("album_artist_id")));
}

} // namespace

QStringList createStatements()
{
    const QString rewrite = QStringLiteral("DELETE FROM song_artist WHERE song_id = new._id; ") + insertRowsOf(QStringLiteral("new"))
                            + QStringLiteral("; END");
    return {
        QStringLiteral("CREATE TABLE song_artist (song_id text not null, artist_id text not null)"),
        QStringLiteral("CREATE INDEX song_artist_index ON song_artist (artist_id, song_id)"),
        QStringLiteral("CREATE INDEX song_artist_song_index ON song_artist (song_id)"),
        // A REPLACE that removes a conflicting row fires no delete trigger, so
        // an insert first clears what an earlier row of the same key left.
        QStringLiteral("CREATE TRIGGER song_artist_insert AFTER INSERT ON song BEGIN ") + rewrite,
        QStringLiteral("CREATE TRIGGER song_artist_update AFTER UPDATE OF _id, artist_id, album_artist_id ON song BEGIN "
                       "DELETE FROM song_artist WHERE song_id = old._id; ")
            + rewrite,
        QStringLiteral("CREATE TRIGGER song_artist_delete AFTER DELETE ON song BEGIN "
                       "DELETE FROM song_artist WHERE song_id = old._id; END"),
        // The songs already stored, through the update trigger.
        QStringLiteral("UPDATE song SET artist_id = artist_id"),
    };
}

QString songOfArtistCondition()
{
    return QStringLiteral("a._id IN (SELECT song_id FROM song_artist WHERE artist_id = ?)");
}

} // namespace vantelo::SongArtistIndex
