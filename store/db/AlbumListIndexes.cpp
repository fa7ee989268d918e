#include "store/db/AlbumListIndexes.h"

namespace vantelo {

namespace {

struct AlbumSortIndex {
    const char* name;
    const char* tieName;
    const char* sortColumn;
};

constexpr AlbumSortIndex kAlbumSortIndexes[] = {
    {"album_time_index", "album_time_tie_index", "create_time"},
    {"album_title_index", "album_title_tie_index", "title_alpha"},
    {"album_artist_alpha_index", "album_artist_alpha_tie_index", "artist_alpha"},
    {"album_year_index", "album_year_tie_index", "year"},
};

// The columns of the stars, favourite, decade and album-type filters.
constexpr const char* kFilteredColumns[] = {"rating", "starred", "year", "song_count"};

} // namespace

QStringList albumListIndexStatements()
{
    QStringList statements;
    for (const AlbumSortIndex& index : kAlbumSortIndexes) {
        const QString sortColumn = QString::fromLatin1(index.sortColumn);
        QStringList columns{QStringLiteral("server_id"), QStringLiteral("section_id"), sortColumn};
        for (const char* column : kFilteredColumns)
            if (sortColumn != QLatin1String(column))
                columns << QString::fromLatin1(column);
        statements << QStringLiteral("DROP INDEX IF EXISTS %1").arg(QString::fromLatin1(index.name))
                   << QStringLiteral("CREATE INDEX %1 ON album (%2)")
                          .arg(QString::fromLatin1(index.name), columns.join(QStringLiteral(", ")));
    }
    return statements;
}

QStringList albumTieIndexStatements()
{
    // The sort column leads: only a query that fixes it (the rows tied with
    // a page's last row) finds this index useful, every other page keeps
    // walking the filtered indexes above.
    QStringList statements;
    for (const AlbumSortIndex& index : kAlbumSortIndexes)
        statements << QStringLiteral("DROP INDEX IF EXISTS %1").arg(QString::fromLatin1(index.tieName))
                   << QStringLiteral("CREATE INDEX %1 ON album (%2, server_id, section_id)")
                          .arg(QString::fromLatin1(index.tieName), QString::fromLatin1(index.sortColumn));
    return statements;
}

} // namespace vantelo
