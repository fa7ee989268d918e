#include "store/db/AlbumListIndexes.h"

namespace vantelo {

namespace {

struct AlbumSortIndex {
    const char* name;
    const char* sortColumn;
};

constexpr AlbumSortIndex kAlbumSortIndexes[] = {
    {"album_time_index", "create_time"},
    {"album_title_index", "title_alpha"},
    {"album_artist_alpha_index", "artist_alpha"},
    {"album_year_index", "year"},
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

} // namespace vantelo
