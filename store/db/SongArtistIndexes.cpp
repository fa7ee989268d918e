/*
 * Builds the SQL text of three song indexes over slash-separated artist id lists. The partial
 * index takes its condition from the same function that is offered to queries, so the two texts
 * cannot drift apart.
 */
#include "store/db/SongArtistIndexes.h"

namespace vantelo {

namespace {

// "/" after the first and before the last character.
QString holdsSeveralIds(const QString& column)
{
    // For "/a/b/" the inner text is "a/b" and instr gives 2, which SQL takes as true; "/a/" leaves
    // "a" and gives 0.
    return QStringLiteral("instr(substr(%1, 2, length(%1) - 2), '/')").arg(column);
}

} // namespace

QString severalArtistIdsCondition()
{
    static const QString condition = QLatin1Char('(') + holdsSeveralIds(QStringLiteral("artist_id"))
                                     + QStringLiteral(" OR ") + holdsSeveralIds(QStringLiteral("album_artist_id"))
                                     + QLatin1Char(')');
    return condition;
}

QStringList songArtistIndexStatements()
{
    return {QStringLiteral("CREATE INDEX song_artist_index ON song (artist_id COLLATE NOCASE)"),
            QStringLiteral("CREATE INDEX song_album_artist_index ON song (album_artist_id COLLATE NOCASE)"),
            QStringLiteral("CREATE INDEX song_artist_lists_index ON song (artist_id, album_artist_id) WHERE ")
                + severalArtistIdsCondition()};
}

} // namespace vantelo
