/*
 * Builds the SQL for the song table's list indexes and tells callers which index suits a query.
 * One table of names and sort columns drives both, so the index created for a sort and the one
 * named for it agree. Statements are only returned as text, and must be run in list order, since
 * each drop has to precede the create of the same name.
 */
#include "store/db/SongListIndexes.h"

#include <algorithm>
#include <string_view>

namespace vantelo {

namespace {

struct SortIndex {
    const char* name;
    // Separated by exactly ", ", the text that createStatement and songListIndexSortedBy split on.
    const char* sortColumns;
};

constexpr SortIndex kSortIndexes[] = {
    {"song_time_index", "create_time"},
    {"song_title_index", "title_alpha"},
    {"song_artist_alpha_index", "artist_alpha, album_alpha"},
    {"song_album_alpha_index", "album_alpha"},
    {"song_starred_index", "starred"},
};

// The columns of the stars, duration, not played, decade, file type and
// favourite filters.
constexpr const char* kFilteredColumns[] = {"rating", "duration", "play_count", "year", "suffix", "starred"};

// The song filters on columns no list index holds.
constexpr FilterType kUncoveredFilters[] = {FilterType::keyword, FilterType::album, FilterType::artist,
                                            FilterType::multipleVersions};

// "CREATE INDEX ..." of one sort index: its sort columns after the scope,
// then every filtered column it does not sort by.
QString createStatement(const SortIndex& index)
{
    const QStringList sortColumns = QString::fromLatin1(index.sortColumns).split(QStringLiteral(", "));
    QStringList columns = QStringList{QStringLiteral("server_id"), QStringLiteral("section_id")} + sortColumns;
    for (const char* column : kFilteredColumns) {
        // A column already sorted by is not repeated: song_starred_index gets server_id,
        // section_id, starred, then rating, duration, play_count, year and suffix.
        if (!sortColumns.contains(QString::fromLatin1(column)))
            columns << QString::fromLatin1(column);
    }
    return QStringLiteral("CREATE INDEX %1 ON song (%2)")
        .arg(QString::fromLatin1(index.name), columns.join(QStringLiteral(", ")));
}

QString dropStatement(const SortIndex& index)
{
    // IF EXISTS lets the same statements run whether or not the file already has the index.
    return QStringLiteral("DROP INDEX IF EXISTS %1").arg(QString::fromLatin1(index.name));
}

} // namespace

QStringList songListIndexStatements()
{
    QStringList statements;
    for (const SortIndex& index : kSortIndexes)
        statements << dropStatement(index) << createStatement(index);
    statements << QStringLiteral("CREATE INDEX song_rating_index ON song (server_id, section_id, rating, duration)");
    return statements;
}

QStringList songStarredIndexStatements()
{
    // The result is dereferenced unchecked, so kSortIndexes must keep an entry whose sort columns
    // are exactly "starred". The string_view makes this a comparison of text, not of pointers.
    const SortIndex& starred = *std::find_if(std::begin(kSortIndexes), std::end(kSortIndexes), [](const SortIndex& index) {
        return std::string_view(index.sortColumns) == "starred";
    });
    return {dropStatement(starred), createStatement(starred)};
}

QStringList songServerTimeIndexStatements()
{
    return {QStringLiteral("CREATE INDEX ") + songServerTimeIndex()
            + QStringLiteral(" ON song (server_id, create_time)")};
}

QString songServerTimeIndex() { return QStringLiteral("song_server_time_index"); }

std::optional<QString> songListIndexSortedBy(const QString& column)
{
    for (const SortIndex& index : kSortIndexes) {
        // Only the leading column counts: "album_alpha" finds song_album_alpha_index, although
        // song_artist_alpha_index also holds it in second place.
        if (QString::fromLatin1(index.sortColumns).split(QStringLiteral(", ")).first() == column)
            return QString::fromLatin1(index.name);
    }
    return std::nullopt;
}

bool songListIndexesCover(const ListFilters& filters)
{
    auto has = [&](FilterType type) {
        return std::any_of(filters.begin(), filters.end(), [type](const ListFilter& filter) { return filter.type == type; });
    };
    // A filter type missing from kUncoveredFilters passes as covered, so a new filter on a column
    // outside the indexes must be added there.
    return has(FilterType::serverId) && has(FilterType::sectionId)
           && std::none_of(std::begin(kUncoveredFilters), std::end(kUncoveredFilters), has);
}

} // namespace vantelo
