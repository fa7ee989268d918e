#include "store/db/SongQueries.h"

#include "store/db/LibraryScope.h"
#include "store/db/MissingIndexes.h"
#include "store/db/SqliteBatchStatement.h"

#include "model/records/ModelDates.h"
#include "store/db/CountCache.h"
#include "store/db/DataVersion.h"
#include "store/db/FolderQueries.h"
#include "store/db/PageCursor.h"
#include "store/db/QueryRows.h"
#include "store/db/RowWrites.h"
#include "store/db/SearchKey.h"
#include "store/db/SongListIndexes.h"
#include "store/db/SongRows.h"
#include "store/db/SongScopeCounts.h"
#include "store/db/SongSearchIndex.h"
#include "store/db/SortOrders.h"
#include "store/db/SqliteBatchStatement.h"
#include "store/db/WhereClause.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

namespace vantelo {

using namespace QueryRows;

namespace {

QList<SongEntity> readSongs(QSqlDatabase& db, const QString& sql, const QVariantList& arguments)
{
    return select(db, sql, arguments, songFromRow);
}

std::optional<SongEntity> readFirstSong(QSqlDatabase& db, const QString& sql, const QVariantList& arguments)
{
    return selectFirst(db, sql, arguments, songFromRow);
}

// The joined select without its "from" part, for queries that join differently.
QString selectWithLocalColumns() { return QStringLiteral("select a.*, ") + localSongColumns(QStringLiteral("b")); }

// The songs with these row ids, with their local state, in the order given.
QList<SongEntity> songsByRowIds(QSqlDatabase& db, const QList<qint64>& rowIds)
{
    QList<SongEntity> songs;
    if (rowIds.isEmpty())
        return songs;
    QVariantList idArguments;
    for (qint64 id : rowIds)
        idArguments << id;
    SqlStatement rows(db, QStringLiteral("select a.rowid as song_rowid, a.*, ") + localSongColumns(QStringLiteral("b"))
                              + QStringLiteral(" from song a left join local_song b on a._id = b._id "
                                               "where a.rowid in (")
                              + placeholders(rowIds.size()) + QLatin1Char(')'));
    rows.exec(idArguments);
    QHash<qint64, SongEntity> byRowId;
    byRowId.reserve(rowIds.size());
    const RowReader row(rows.query());
    while (rows.next())
        byRowId.insert(rows.query().value(0).toLongLong(), songFromRow(row));
    songs.reserve(rowIds.size());
    for (qint64 id : rowIds)
        songs << byRowId.take(id);
    return songs;
}

// The row ids of one page in list order (keyPagedRowIds), read through the
// sort's own list index where the filters allow.
QList<qint64> pageRowIds(QSqlDatabase& db, const ListFilters& filters, const std::optional<WhereClause>& where,
                         const QString& order, qint64 page, qint64 pageSize)
{
    const QList<OrderTerm> terms = orderTerms(order);
    // Walking the sort's index stops after one page; the planner would rather
    // take a filter's narrower index and sort every match.
    std::optional<QString> sortIndex = !terms.isEmpty() && songListIndexesCover(filters)
                                           ? songListIndexSortedBy(terms.first().column)
                                           : std::nullopt;
    // Until a file's missing indexes are built, its lists read the table.
    if (sortIndex && !MissingIndexes::present(db, *sortIndex))
        sortIndex.reset();
    // Rows named by a rowid list are read by rowid, not through an index.
    const QString from = sortIndex                          ? QStringLiteral(" from song a indexed by ") + *sortIndex + QLatin1Char(' ')
                         : where && where->readsByRowId ? QStringLiteral(" from song a not indexed ")
                                                        : QStringLiteral(" from song a ");
    return keyPagedRowIds(db, KeyPagedQuery{from, QStringLiteral("a"), where, order}, page, pageSize);
}

// The statement counting a list's songs. The whole table, a server or one
// of its sections is read from the kept counts (SongScopeCounts.h): counting
// its rows would read every one of them.
struct SongCount {
    QString sql;
    QVariantList arguments;
};

SongCount songCount(const ListFilters& filters, const std::optional<WhereClause>& where, const QString& songTable,
                    MusicServerType serverType)
{
    ListFilters scope;
    std::copy_if(filters.begin(), filters.end(), std::back_inserter(scope), [](const ListFilter& filter) {
        return filter.type == FilterType::serverId || filter.type == FilterType::sectionId;
    });
    const auto named = [&](FilterType type) {
        return std::count_if(scope.begin(), scope.end(), [type](const ListFilter& filter) { return filter.type == type; });
    };
    const auto text = [&](FilterType type) {
        return std::find_if(scope.begin(), scope.end(), [type](const ListFilter& filter) { return filter.type == type; })
            ->text();
    };
    if (!where) {
        auto [sql, arguments] = SongScopeCounts::statement(std::nullopt, std::nullopt);
        return {sql, arguments};
    }
    if (named(FilterType::serverId) == 1 && named(FilterType::sectionId) <= 1
        && songWhereClause(scope, serverType) == where) {
        const std::optional<QString> section =
            named(FilterType::sectionId) == 1 ? std::optional(text(FilterType::sectionId)) : std::nullopt;
        auto [sql, arguments] = SongScopeCounts::statement(text(FilterType::serverId), section);
        return {sql, arguments};
    }
    return {QStringLiteral("select count(*) count from ") + songTable + QLatin1Char(' ') + (where ? QStringLiteral("where ") + where->text : QString()),
            where ? where->arguments : QVariantList()};
}

// The songs holding every keyword of the filters, as the search index finds
// them (ascending row ids); none when a keyword has no lookup.
std::optional<std::vector<qint64>> keywordRows(QSqlDatabase& db, const ListFilters& filters)
{
    std::optional<std::vector<qint64>> rows;
    for (const ListFilter& filter : filters) {
        if (filter.type != FilterType::keyword)
            continue;
        const std::optional<SongSearchIndex::Lookup> lookup = SongSearchIndex::keywordLookup(filter.text());
        if (!lookup)
            return std::nullopt;
        std::vector<qint64> found = SongSearchIndex::matchingRows(db, *lookup);
        if (rows) {
            std::vector<qint64> both;
            std::set_intersection(rows->begin(), rows->end(), found.begin(), found.end(), std::back_inserter(both));
            found = std::move(both);
        }
        rows = std::move(found);
    }
    return rows;
}

bool holds(const std::vector<qint64>& rows, qint64 row) { return std::binary_search(rows.begin(), rows.end(), row); }

// "<alias>.rowid IN (...)" over a list of row ids given as one argument
// (`rowListArgument`): one statement however long the list.
QString rowListCondition(const QString& alias)
{
    return alias + QStringLiteral(".rowid in (select value from json_each(?))");
}

QString rowListArgument(const std::vector<qint64>& rows)
{
    QByteArray text;
    text.reserve(qsizetype(rows.size()) * 8 + 2);
    text += '[';
    for (size_t at = 0; at < rows.size(); ++at) {
        if (at > 0)
            text += ',';
        text += QByteArray::number(rows[at]);
    }
    text += ']';
    return QString::fromLatin1(text);
}

// Reads a list index in the order of one sort column and hands on its rows
// in list order, ties by row id. The index holds ties in another order,
// which SQLite mends by sorting the whole walk when the order names the row
// id; here each run of equal values is put in order instead, which makes the
// walk several times cheaper. The statement gives the row id, the sort
// value and whether that is NULL, in index order; the column compares its
// values byte by byte (no collation).
class ListOrderWalk {
public:
    ListOrderWalk(QSqlDatabase& db, const QString& sql, const QVariantList& arguments) : m_walk(db, sql)
    {
        m_walk.start(arguments);
        m_onRow = m_walk.nextRow();
    }

    // The next run of rows of one sort value, by row id; empty at the end.
    const std::vector<qint64>& nextRun()
    {
        m_run.clear();
        if (!m_onRow)
            return m_run;
        const QByteArrayView first = m_walk.columnText(1);
        m_value.assign(first.data(), size_t(first.size()));
        const qint64 valueIsNull = m_walk.columnInt(2);
        do {
            m_run.push_back(m_walk.columnInt(0));
            m_onRow = m_walk.nextRow();
        } while (m_onRow && m_walk.columnInt(2) == valueIsNull && m_walk.columnText(1) == QByteArrayView(m_value));
        std::sort(m_run.begin(), m_run.end());
        return m_run;
    }

private:
    SqliteBatchStatement m_walk;
    bool m_onRow = false;
    std::string m_value;
    std::vector<qint64> m_run;
};

// How many of the row ids the statement gives are among `rows`. The rows
// are marked in bits first: a search per id through a million rows misses
// the processor's caches at almost every step.
qint64 countHeld(QSqlDatabase& db, const QString& sql, const QVariantList& arguments, const std::vector<qint64>& rows)
{
    if (rows.empty())
        return 0;
    const qint64 first = rows.front();
    const qint64 span = rows.back() - first + 1;
    SqliteBatchStatement ids(db, sql);
    ids.start(arguments);
    qint64 held = 0;
    if (span > 64 * qint64(rows.size())) {
        // Rows far apart: searched for, the bits would take more room.
        while (ids.nextRow())
            held += holds(rows, ids.columnInt(0)) ? 1 : 0;
        return held;
    }
    std::vector<bool> marked(size_t(span), false);
    for (qint64 row : rows)
        marked[size_t(row - first)] = true;
    while (ids.nextRow()) {
        const qint64 row = ids.columnInt(0) - first;
        held += row >= 0 && row < span && marked[size_t(row)] ? 1 : 0;
    }
    return held;
}

// The servers and sections the filters name; none when they name anything else.
struct ScopeNames {
    QStringList servers;
    QStringList sections;
};

std::optional<ScopeNames> scopeNames(const ListFilters& filters)
{
    ScopeNames names;
    for (const ListFilter& filter : filters) {
        if (filter.type == FilterType::serverId)
            names.servers << filter.text();
        else if (filter.type == FilterType::sectionId)
            names.sections << filter.text();
        else
            return std::nullopt;
    }
    return names;
}

// The server and section when the filters name exactly one of each and nothing else.
std::optional<std::pair<QString, QString>> plainSection(const ListFilters& filters)
{
    const std::optional<ScopeNames> names = scopeNames(filters);
    if (!names || names->servers.size() != 1 || names->sections.size() != 1)
        return std::nullopt;
    return std::pair{names->servers.first(), names->sections.first()};
}

// The songs inside one server (or one of its sections) and outside it,
// from the kept counts: counting the rows reads an index whole, most of a
// second at a million songs on a file the system has not cached. None
// unless the filters name one server and at most one section.
struct ScopeSize {
    qint64 outside = 0;
    qint64 inside = 0;
};

std::optional<ScopeSize> scopeSize(QSqlDatabase& db, const ListFilters& scope)
{
    const std::optional<ScopeNames> names = scopeNames(scope);
    if (!names || names->servers.size() != 1 || names->sections.size() > 1)
        return std::nullopt;
    const std::optional<QString> section =
        names->sections.isEmpty() ? std::nullopt : std::optional(names->sections.first());
    const auto [allSql, allArguments] = SongScopeCounts::statement(std::nullopt, std::nullopt);
    const auto [insideSql, insideArguments] = SongScopeCounts::statement(names->servers.first(), section);
    ScopeSize size;
    size.inside = cachedCount(db, insideSql, insideArguments);
    size.outside = cachedCount(db, allSql, allArguments) - size.inside;
    return size;
}

// A keyword page of a section sorted by a list index: the page walks the
// sort's index and keeps the rows the search index found, so it reads about
// a page's worth of rows divided by the share of matches, whatever the
// number of matches; few matches are sorted instead. The total counts the
// matches inside the section, from the index's rows: all of them when the
// section is the whole table, else less those of the other sections, or the
// section's own rows (whichever are fewer) tested one by one.
struct KeywordPage {
    QList<qint64> rowIds;
    qint64 total = 0;
};

// The text of the filters' one keyword; none when they hold none or several.
std::optional<QString> soleKeyword(const ListFilters& filters)
{
    std::optional<QString> keyword;
    for (const ListFilter& filter : filters) {
        if (filter.type != FilterType::keyword)
            continue;
        if (keyword)
            return std::nullopt;
        keyword = filter.text();
    }
    return keyword;
}

// A keyword of one character may match half the library: its total is kept
// with the search index (a longer keyword's is counted inside the index),
// and while matches are dense its page walks the
// sort's index testing each row, which finds a page after reading about a
// page's worth of rows divided by the share of matches. Sparse matches are
// left to the index's own rows.
std::optional<KeywordPage> densePageByIndex(QSqlDatabase& db, const ListFilters& filters, const ListFilters& rest,
                                                const QString& order, const QString& sortIndex, qint64 page,
                                                qint64 pageSize, MusicServerType serverType)
{
    const auto plain = plainSection(rest);
    if (!plain)
        return std::nullopt;
    const std::optional<QString> keyword = soleKeyword(filters);
    if (!keyword)
        return std::nullopt;
    const auto& [server, sectionId] = *plain;
    const std::optional<ScopeSize> size = scopeSize(db, rest);
    // At least one, to divide by.
    const qint64 sectionSize = std::max<qint64>(size->inside, 1);
    KeywordPage result;
    const qint64 skip = (page - 1) * pageSize;
    if (const std::optional<quint32> character = SongSearchIndex::singleCharacter(*keyword)) {
        result.total = SongSearchIndex::songsHoldingCharacter(db, server, sectionId, *character);
    } else {
        // A longer keyword is counted by the search index itself when the
        // section is the whole library: no row leaves the index.
        const std::optional<SongSearchIndex::Lookup> lookup = SongSearchIndex::keywordLookup(*keyword);
        if (!lookup || size->outside != 0)
            return std::nullopt;
        // Fewer matches than this make the walk longer than the matches:
        // those are read whole (and kept for the sorted pages), more are
        // counted without handing each back.
        const auto few = SongSearchIndex::matchingRowsUpTo(
            db, *lookup, qint64(std::ceil(std::sqrt(double(skip + pageSize) * double(sectionSize)))));
        result.total = few ? qint64(few->size()) : SongSearchIndex::countMatches(db, *lookup);
    }
    if (result.total == 0)
        return result;
    // Testing a row costs about what reading one of the index's rows does.
    const double walked = double(skip + pageSize) * double(sectionSize) / double(result.total);
    if (walked > double(result.total))
        return std::nullopt;
    const std::optional<WhereClause> where = songWhereClause(filters, serverType);
    SqliteBatchStatement walk(db, QStringLiteral("select a.rowid from song a indexed by ") + sortIndex
                                      + QStringLiteral(" where ") + where->text + QStringLiteral(" order by ")
                                      + totalOrder(order, QStringLiteral("a"))
                                      + QStringLiteral(" limit %1 offset %2").arg(pageSize).arg(skip));
    walk.start(where->arguments);
    while (walk.nextRow())
        result.rowIds << walk.columnInt(0);
    return result;
}

// Reading a song's row to test a keyword on it costs about as much as
// reading this many of the search index's matches (a million songs: some
// 2.5 µs a row read at random, 50 ns a match).
constexpr double kTestedRowCost = 50.0;

// A keyword beside other filters than server and section, planned by sizes
// (none: the search index's matches are read and filtered, as without the
// other filters):
// - every song of the scope holds the keyword's one character (the kept
//   counts tell): the keyword filters nothing, and the list is that of the
//   other filters alone;
// - the other filter is a rating or the starred songs, whose own index
//   finds its songs without walking the section, and it passes far fewer
//   songs than the keyword matches: those songs are read and the keyword
//   tested on each, rather than every match read to keep a few.
std::optional<KeywordPage> pageBesideFilters(QSqlDatabase& db, const ListFilters& filters, const ListFilters& rest,
                                             const QString& order, const QString& sortIndex, qint64 page,
                                             qint64 pageSize, MusicServerType serverType)
{
    if (scopeNames(rest))
        return std::nullopt;
    const std::optional<QString> keyword = soleKeyword(filters);
    if (!keyword)
        return std::nullopt;
    const std::optional<SongSearchIndex::Lookup> lookup = SongSearchIndex::keywordLookup(*keyword);
    if (!lookup)
        return std::nullopt;
    const std::optional<WhereClause> restWhere = songWhereClause(rest, serverType);
    const SongCount restCount = songCount(rest, restWhere, QStringLiteral("song a"), serverType);
    const qint64 passing = cachedCount(db, restCount.sql, restCount.arguments);
    KeywordPage result;
    if (passing == 0)
        return result;

    ListFilters scope;
    std::copy_if(rest.begin(), rest.end(), std::back_inserter(scope), [](const ListFilter& filter) {
        return filter.type == FilterType::serverId || filter.type == FilterType::sectionId;
    });
    const std::optional<ScopeNames> names = scopeNames(scope);
    const std::optional<ScopeSize> size = scopeSize(db, scope);
    const std::optional<quint32> character = SongSearchIndex::singleCharacter(*keyword);
    ListFilters others;
    std::copy_if(rest.begin(), rest.end(), std::back_inserter(others), [](const ListFilter& filter) {
        return filter.type != FilterType::serverId && filter.type != FilterType::sectionId;
    });
    const bool seeksItsRows =
        others.size() == 1 && (others.first().type == FilterType::stars || others.first().type == FilterType::favorite);
    const double mostForRows = double(passing) * kTestedRowCost;
    bool testRows = false;
    if (character && size) {
        const qint64 holding = SongSearchIndex::songsHoldingCharacter(
            db, names->servers.first(),
            names->sections.isEmpty() ? std::nullopt : std::optional(names->sections.first()), *character);
        if (holding == 0)
            return result;
        if (holding == size->inside) {
            // The walk of the sort's index tests the other filters on its entries.
            SqliteBatchStatement walk(db, QStringLiteral("select a.rowid from song a indexed by ") + sortIndex
                                              + QStringLiteral(" where ") + restWhere->text + QStringLiteral(" order by ")
                                              + totalOrder(order, QStringLiteral("a"))
                                              + QStringLiteral(" limit %1 offset %2").arg(pageSize).arg((page - 1) * pageSize));
            walk.start(restWhere->arguments);
            while (walk.nextRow())
                result.rowIds << walk.columnInt(0);
            result.total = passing;
            return result;
        }
        testRows = seeksItsRows && double(holding) > mostForRows;
    } else if (seeksItsRows && size && mostForRows < double(size->inside)) {
        // More matches than this are not read: past it the rows win.
        testRows = !SongSearchIndex::matchingRowsUpTo(db, *lookup, qint64(mostForRows));
    }
    if (!testRows)
        return std::nullopt;
    // The filters' rows sorted whole (they are few), counted in the same pass.
    const std::optional<WhereClause> scanned = songWhereClause(filters, serverType);
    SqliteBatchStatement ids(db, QStringLiteral("select a.rowid, count(*) over () from song a where ") + scanned->text
                                     + QStringLiteral(" order by ") + totalOrder(order, QStringLiteral("a"))
                                     + QStringLiteral(" limit %1 offset %2").arg(pageSize).arg((page - 1) * pageSize));
    ids.start(scanned->arguments);
    std::optional<qint64> total;
    while (ids.nextRow()) {
        result.rowIds << ids.columnInt(0);
        total = ids.columnInt(1);
    }
    result.total = total ? *total
                         : cachedCount(db, QStringLiteral("select count(*) count from song a where ") + scanned->text,
                                       scanned->arguments);
    return result;
}

// The number of the section's songs among the keyword's matches `rows`:
// all of them when the section is the whole table, else less those of the
// other sections, or the section's own rows (whichever are fewer) tested one
// by one.
qint64 sectionTotal(QSqlDatabase& db, const ListFilters& rest, const ListFilters& filters,
                    const std::optional<WhereClause>& indexed, const std::vector<qint64>& rows, qint64 sectionSize,
                    MusicServerType serverType)
{
    const auto matches = qint64(rows.size());
    qint64 total = 0;
    if (const auto plain = plainSection(rest)) {
        const auto& [server, sectionId] = *plain;
        const qint64 outside = scopeSize(db, rest)->outside;
        if (outside == 0) {
            total = matches;
        } else if (outside < sectionSize) {
            total = matches;
            const std::pair<QString, QVariantList> others[] = {
                {QStringLiteral("select rowid from song where server_id < ?"), {server}},
                {QStringLiteral("select rowid from song where server_id > ?"), {server}},
                {QStringLiteral("select rowid from song where server_id = ? and section_id < ?"), {server, sectionId}},
                {QStringLiteral("select rowid from song where server_id = ? and section_id > ?"), {server, sectionId}},
            };
            for (const auto& [sql, arguments] : others)
                total -= countHeld(db, sql, arguments, rows);
        } else {
            total = countHeld(db, QStringLiteral("select rowid from song where server_id = ? and section_id = ?"),
                                     {server, sectionId}, rows);
        }
    } else {
        // Other filters besides the section: the songs passing them are
        // counted from a list index alone; when they are fewer than about
        // eight per match, testing each of those against the matches costs
        // less than reading every match's row.
        const std::optional<WhereClause> restWhere = songWhereClause(rest, serverType);
        const SongCount restCount = songCount(rest, restWhere, QStringLiteral("song a"), serverType);
        if (restWhere && cachedCount(db, restCount.sql, restCount.arguments) <= 8 * matches) {
            total = countHeld(db, QStringLiteral("select a.rowid from song a where ") + restWhere->text, restWhere->arguments,
                              rows);
        } else {
            const SongCount count = songCount(filters, indexed, QStringLiteral("song a not indexed"), serverType);
            total = cachedCount(db, count.sql, count.arguments);
        }
    }
    return total;
}

// What the pages of one keyword search found in list order, shared by its
// pages until the next write: the matches so far, how many entries of the
// sort's index were walked to find them, and the search's total.
constexpr qint64 kMostKeptMatches = 250'000;

// Reading a match's row to sort it costs as much as stepping over this many
// index entries in runs (ListOrderWalk), weighed over the states the file
// may be in (BM_SearchPagePlan at a million songs): some 12 while the
// connection's cache holds the rows, 50 and more when they come from the
// system's cache or the disk, each into freshly taken memory, as a search
// soon after start-up reads them. Sorting wins by at most a few
// milliseconds at the boundary; walking saves hundreds past it.
constexpr double kSortedRowCost = 25.0;

struct FoundInOrder {
    DataVersion version;
    std::vector<qint64> rows;
    qint64 walked = 0;
    bool complete = false;
    std::optional<qint64> total;
};

// The entry of one search (the statement that finds its rows in order, and
// the keyword's lookup, which the walk's statement does not name); a new one
// after any write. A few searches are kept.
FoundInOrder& foundInOrder(QSqlDatabase& db, const QString& sql, const QVariantList& arguments,
                           const QVariantList& lookupArguments)
{
    constexpr qsizetype kSearches = 8;
    thread_local QHash<QString, FoundInOrder> searches;
    const DataVersion version = currentDataVersion(db);
    const QString key = statementKey(db, sql, arguments + lookupArguments);
    auto found = searches.find(key);
    if (found != searches.end() && found->version == version)
        return *found;
    if (found == searches.end() && searches.size() >= kSearches)
        searches.clear();
    FoundInOrder& entry = searches[key];
    entry = FoundInOrder{};
    entry.version = version;
    return entry;
}

std::optional<KeywordPage> keywordPageByIndex(QSqlDatabase& db, const ListFilters& filters,
                                              const std::optional<WhereClause>& indexed, const QString& order,
                                              qint64 page, qint64 pageSize, MusicServerType serverType)
{
    ListFilters rest;
    std::copy_if(filters.begin(), filters.end(), std::back_inserter(rest),
                 [](const ListFilter& filter) { return filter.type != FilterType::keyword; });
    const QList<OrderTerm> terms = orderTerms(order);
    if (terms.isEmpty() || !songListIndexesCover(rest))
        return std::nullopt;
    const std::optional<QString> sortIndex = songListIndexSortedBy(terms.first().column);
    if (!sortIndex || !MissingIndexes::present(db, *sortIndex))
        return std::nullopt;
    if (auto dense = densePageByIndex(db, filters, rest, order, *sortIndex, page, pageSize, serverType))
        return dense;
    if (auto beside = pageBesideFilters(db, filters, rest, order, *sortIndex, page, pageSize, serverType))
        return beside;
    const std::optional<std::vector<qint64>> rows = keywordRows(db, filters);
    if (!rows)
        return std::nullopt;

    ListFilters section;
    std::copy_if(rest.begin(), rest.end(), std::back_inserter(section), [](const ListFilter& filter) {
        return filter.type == FilterType::serverId || filter.type == FilterType::sectionId;
    });
    qint64 sectionSize = 0;
    if (const std::optional<ScopeSize> size = scopeSize(db, section)) {
        sectionSize = std::max<qint64>(size->inside, 1);
    } else {
        const SongCount sectionCount =
            songCount(section, songWhereClause(section, serverType), QStringLiteral("song a"), serverType);
        sectionSize = cachedCount(db, sectionCount.sql, sectionCount.arguments);
    }

    KeywordPage result;
    const auto matches = qint64(rows->size());
    const qint64 skip = (page - 1) * pageSize;
    const double walked = double(skip + pageSize) * double(sectionSize) / double(std::max<qint64>(matches, 1));
    // One sort column, which the index holds first: its runs of equal values
    // are put in row id order as they are walked. Several columns leave
    // SQLite to sort the walk, which about doubles its cost per entry.
    const bool byRuns = terms.size() == 1;
    const bool byWalk = walked <= (byRuns ? kSortedRowCost : kSortedRowCost / 2) * double(matches);
    const std::optional<WhereClause> where = songWhereClause(rest, serverType);
    if (matches > 0) {
        // The pages of one search continue what its earlier pages found, in
        // list order, until the next write.
        const QString walkSql = QStringLiteral("select a.rowid from song a indexed by ") + *sortIndex
                                + QStringLiteral(" where ") + where->text + QStringLiteral(" order by ") + totalOrder(order, QStringLiteral("a"));
        const QString sortSql = QStringLiteral("select a.rowid from song a not indexed where ") + indexed->text
                                + QStringLiteral(" order by ") + totalOrder(order, QStringLiteral("a"));
        const QString& column = terms.first().column;
        const QString runsSql = QStringLiteral("select a.rowid, a.") + column + QStringLiteral(", a.") + column
                                + QStringLiteral(" is null from song a indexed by ") + *sortIndex + QStringLiteral(" where ")
                                + where->text + QStringLiteral(" order by a.") + column
                                + (terms.first().descending ? QStringLiteral(" desc") : QStringLiteral(" asc"));
        FoundInOrder& found = foundInOrder(db, byWalk ? walkSql : sortSql, byWalk ? where->arguments : indexed->arguments,
                                           indexed->arguments);
        if (!found.complete && qint64(found.rows.size()) < skip + pageSize) {
            if (byWalk && byRuns) {
                // Stepping over the entries walked before costs SQLite far
                // less than handing each back; each further entry is tested.
                // Whole runs of equal values are walked, so that the next
                // page starts at one.
                ListOrderWalk walk(db, runsSql + QStringLiteral(" limit -1 offset %1").arg(found.walked), where->arguments);
                bool more = true;
                while (qint64(found.rows.size()) < skip + pageSize) {
                    const std::vector<qint64>& run = walk.nextRun();
                    if (run.empty()) {
                        more = false;
                        break;
                    }
                    found.walked += qint64(run.size());
                    for (qint64 row : run) {
                        if (holds(*rows, row))
                            found.rows.push_back(row);
                    }
                }
                found.complete = !more || qint64(found.rows.size()) == matches;
            } else if (byWalk) {
                SqliteBatchStatement walk(db, walkSql + QStringLiteral(" limit -1 offset %1").arg(found.walked));
                walk.start(where->arguments);
                bool more = true;
                while (qint64(found.rows.size()) < skip + pageSize && (more = walk.nextRow())) {
                    ++found.walked;
                    const qint64 row = walk.columnInt(0);
                    if (holds(*rows, row))
                        found.rows.push_back(row);
                }
                found.complete = !more || qint64(found.rows.size()) == matches;
            } else if (matches <= kMostKeptMatches) {
                // Sorting reads every match anyway: all of them are kept. The
                // matches are known, so their rows are read by row id rather
                // than looked up in the search index again; the index found
                // them exactly, so only the other filters are tested.
                found.rows.clear();
                SqliteBatchStatement sorted(db, QStringLiteral("select a.rowid from song a not indexed where ")
                                                    + rowListCondition(QStringLiteral("a")) + QStringLiteral(" and (")
                                                    + where->text + QStringLiteral(") order by ") + totalOrder(order, QStringLiteral("a")));
                sorted.start(QVariantList{rowListArgument(*rows)} + where->arguments);
                while (sorted.nextRow())
                    found.rows.push_back(sorted.columnInt(0));
                found.complete = true;
            } else {
                SqliteBatchStatement sorted(db, sortSql + QStringLiteral(" limit %1 offset %2").arg(pageSize).arg(skip));
                sorted.start(indexed->arguments);
                while (sorted.nextRow())
                    result.rowIds << sorted.columnInt(0);
            }
        }
        for (qint64 at = skip; at < qint64(found.rows.size()) && result.rowIds.size() < pageSize; ++at)
            result.rowIds << found.rows[size_t(at)];
        if (found.total) {
            result.total = *found.total;
            return result;
        }
        result.total = sectionTotal(db, rest, filters, indexed, *rows, sectionSize, serverType);
        found.total = result.total;
        return result;
    }
    result.total = sectionTotal(db, rest, filters, indexed, *rows, sectionSize, serverType);
    return result;
}

} // namespace

namespace {

// Deletes the rows of `table` with these "_id" keys, in chunks of bound arguments.
int deleteRowsByKeys(QSqlDatabase& db, const QString& table, const QStringList& rowKeys)
{
    int deleted = 0;
    SqlTransaction transaction(db);
    forEachChunk(rowKeys, [&](const QStringList& chunk) {
        deleted += SqlStatement(db, QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE _id IN (")
                                        + placeholders(chunk.size()) + QLatin1Char(')'))
                       .exec(asArguments(chunk))
                       .rowsAffected();
    });
    transaction.commit();
    return deleted;
}

} // namespace

QCoro::Task<std::optional<SongEntity>> SongQueries::querySongByServerItemId(const QString& serverId,
                                                                          const QString& itemId)
{
    return database().run([serverId, itemId](QSqlDatabase& db) {
        return readFirstSong(db, joinedSongSelect() + QStringLiteral(" where a.server_id = ? and a.item_id = ?"),
                             {serverId, itemId});
    });
}

QCoro::Task<QList<SongEntity>> SongQueries::querySongsByServerItemIds(const QString& serverId,
                                                                     const QStringList& itemIds)
{
    return database().run([serverId, itemIds](QSqlDatabase& db) {
        QList<SongEntity> songs;
        forEachChunk(itemIds, [&](const QStringList& chunk) {
            songs << readSongs(db,
                               joinedSongSelect() + QStringLiteral(" where a.server_id = ? and a.item_id in (")
                                   + placeholders(chunk.size()) + QStringLiteral(") order by a.create_time desc"),
                               QVariantList{serverId} + asArguments(chunk));
        });
        if (itemIds.size() > kListChunk) {
            // Chunks are each ordered; merge them the way SQLite orders (no time last).
            std::stable_sort(songs.begin(), songs.end(), [](const SongEntity& a, const SongEntity& b) {
                if (!a.createTime || !b.createTime)
                    return a.createTime.has_value() && !b.createTime.has_value();
                return *a.createTime > *b.createTime;
            });
        }
        return songs;
    });
}

QCoro::Task<std::optional<SongEntity>> SongQueries::querySongByKey(const QString& rowKey)
{
    return database().run([rowKey](QSqlDatabase& db) {
        return readFirstSong(db, joinedSongSelect() + QStringLiteral(" where a._id = ?"), {rowKey});
    });
}

QCoro::Task<PagedResult<SongEntity>> SongQueries::querySongsPage(const ListFilters& filters, qint64 page,
                                                                 qint64 pageSize, const QList<SortType>& sorts,
                                                                 MusicServerType currentServerType)
{
    const std::optional<WhereClause> scanned = songWhereClause(filters, currentServerType);
    const std::optional<WhereClause> indexed = indexedSongWhereClause(filters, currentServerType);
    const QString order = songOrderBy(sorts);
    const bool keyword = std::any_of(filters.begin(), filters.end(),
                                     [](const ListFilter& filter) { return filter.type == FilterType::keyword; });
    // A keyword (LIKE '%…%') reads every song of the section: in table order
    // rather than through an index. Rows named by a rowid list are read by
    // rowid, not by walking the section's index and testing each row.
    const bool notIndexed = keyword || (scanned && scanned->readsByRowId);
    // An album's or an artist's songs are few: their own index finds them,
    // and the keyword is tested on those rows rather than looked up among
    // every song holding it.
    const bool byAlbum = keyword && std::any_of(filters.begin(), filters.end(), [](const ListFilter& filter) {
        return filter.type == FilterType::album;
    });
    const bool narrowedElsewhere = byAlbum || (keyword && scanned && scanned->readsByRowId);
    const QString songTableByIndex = byAlbum      ? QStringLiteral("song a indexed by song_album_index")
                                     : notIndexed ? QStringLiteral("song a not indexed")
                                                  : QStringLiteral("song a");
    return database().run([=](QSqlDatabase& db) {
        const QString songTable = byAlbum && !MissingIndexes::present(db, QStringLiteral("song_album_index"))
                                      ? QStringLiteral("song a")
                                      : songTableByIndex;
        // Until an upgraded file's search index is complete, keywords read every song.
        const bool byKeywordIndex = keyword && !narrowedElsewhere && SongSearchIndex::isReadyForSearch(db);
        const std::optional<WhereClause>& where = byKeywordIndex ? indexed : scanned;
        const QString whereText = where ? QStringLiteral("where ") + where->text : QString();
        const QVariantList arguments = where ? where->arguments : QVariantList();
        PagedResult<SongEntity> result;
        result.page = page;
        result.pageSize = pageSize;
        if (pageSize == 0) {
            result.items = readSongs(db,
                                     joinedSongSelect(songTable) + QLatin1Char(' ') + whereText
                                         + QStringLiteral(" order by ") + totalOrder(order, QStringLiteral("a")),
                                     arguments);
        } else {
            // The page's row ids first, sorting narrow rows only; then the
            // rows themselves. A keyword (LIKE '%…%') reads the songs the
            // search index finds, or else every song of the section: by row
            // id rather than through an index, counting the matches in the
            // same pass.
            QList<qint64> rowIds;
            std::optional<KeywordPage> byIndex;
            if (byKeywordIndex)
                byIndex = keywordPageByIndex(db, filters, indexed, order, page, pageSize, currentServerType);
            if (byIndex) {
                rowIds = byIndex->rowIds;
                result.total = byIndex->total;
            } else if (!keyword) {
                rowIds = pageRowIds(db, filters, where, order, page, pageSize);
            } else {
                SqlStatement ids(db, QStringLiteral("select a.rowid, count(*) over () from ") + songTable + QLatin1Char(' ') + whereText
                                         + QStringLiteral(" order by ") + totalOrder(order, QStringLiteral("a"))
                                         + QStringLiteral(" limit %1 offset %2").arg(pageSize).arg((page - 1) * pageSize));
                ids.exec(arguments);
                while (ids.next()) {
                    rowIds << ids.query().value(0).toLongLong();
                    result.total = ids.query().value(1).toLongLong();
                }
            }
            result.items = songsByRowIds(db, rowIds);
        }
        if (!result.total) {
            const SongCount count = songCount(filters, where, songTable, currentServerType);
            result.total = cachedCount(db, count.sql, count.arguments);
        }
        return result;
    });
}

QCoro::Task<qint64> SongQueries::countLocalSongs(const QString& serverId, const QString& sectionId)
{
    return database().run([=](QSqlDatabase& db) { return SongScopeCounts::songs(db, serverId, sectionId); });
}

QCoro::Task<int> SongQueries::starSongRow(const QString& itemId, const QString& serverId)
{
    const QString now = iso8601Text(nowLocal());
    return database().run([=](QSqlDatabase& db) {
        return SqlStatement(db, QStringLiteral("UPDATE song SET starred = ? WHERE server_id = ? and item_id = ?"))
            .exec({now, serverId, itemId})
            .rowsAffected();
    });
}

QCoro::Task<int> SongQueries::unstarSongRow(const QString& itemId, const QString& serverId)
{
    return database().run([=](QSqlDatabase& db) {
        return SqlStatement(db, QStringLiteral("UPDATE song SET starred = NULL WHERE server_id = ? and item_id = ?"))
            .exec({serverId, itemId})
            .rowsAffected();
    });
}

QCoro::Task<> SongQueries::saveSongsWithLocalState(const QList<SongEntity>& songs)
{
    for (const SongEntity& song : songs) {
        if (!song.localSong)
            throw DatabaseError(QStringLiteral("The song %1 has no local state to save").arg(song.rowId));
    }
    return database().run([songs](QSqlDatabase& db) {
        if (songs.isEmpty())
            return;
        const MemoryTempStore journals(db);
        const BulkWriteCache cache(db, songs.size());
        SqlTransaction transaction(db);
        SqliteBatchStatement insertSong(db, insertStatement(QStringLiteral("song"), songToRow(songs.first()).columns,
                                                            ConflictRule::replace));
        SqliteBatchStatement insertLocal(db, insertStatement(QStringLiteral("local_song"), localSongTableColumns(),
                                                             ConflictRule::replace));
        std::optional<DeferredIndexes> deferred;
        if (DeferredIndexes::worthwhile(db, QStringLiteral("song"), songs.size()))
            deferred.emplace(db, QStringLiteral("song"));
        for (const SongEntity& song : songs) {
            insertSong.exec(songToRow(song).values);
            insertLocal.exec(localSongToRow(*song.localSong).values);
        }
        if (deferred)
            deferred->restore();
        SongSearchIndex::catchUp(db);
        transaction.commit();
    });
}

QCoro::Task<QList<SongEntity>> SongQueries::saveSongs(const QList<SongEntity>& songs)
{
    return database().run([songs](QSqlDatabase& db) {
        QList<SongEntity> withFolders = songs;
        const MemoryTempStore journals(db);
        const BulkWriteCache cache(db, songs.size());
        SqlTransaction transaction(db);
        writeFoldersOfSongs(db, withFolders);
        std::optional<DeferredIndexes> deferred;
        if (DeferredIndexes::worthwhile(db, QStringLiteral("song"), withFolders.size()))
            deferred.emplace(db, QStringLiteral("song"));
        insertEach(db, QStringLiteral("song"), withFolders, songToRow, ConflictRule::replace);
        if (deferred)
            deferred->restore();
        SongSearchIndex::catchUp(db);
        transaction.commit();
        return withFolders;
    });
}

QCoro::Task<int> SongQueries::updateSongRow(const SongEntity& song)
{
    return database().run([song](QSqlDatabase& db) {
        return updateRows(db, QStringLiteral("song"), songToRow(song), QStringLiteral("_id = ?"), {song.rowId});
    });
}

QCoro::Task<int> SongQueries::deleteSongRowsByItemId(const QString& itemId, const QString& serverId,
                                                     const std::optional<QString>& sectionId)
{
    return database().run([=](QSqlDatabase& db) {
        QVariantList arguments{itemId};
        const QString scope = LibraryScope{serverId, sectionId}.condition(arguments);
        return SqlStatement(db, QStringLiteral("DELETE FROM song WHERE item_id = ? and ") + scope)
            .exec(arguments)
            .rowsAffected();
    });
}

QCoro::Task<int> SongQueries::deleteSongsOfServer(const QString& serverId, const std::optional<QString>& sectionId)
{
    return database().run([=](QSqlDatabase& db) {
        QVariantList arguments;
        const QString scope = LibraryScope{serverId, sectionId}.condition(arguments);
        return SqlStatement(db, QStringLiteral("DELETE FROM song WHERE ") + scope)
            .exec(arguments)
            .rowsAffected();
    });
}

QCoro::Task<SongEntity> SongQueries::ensureLocalSongState(const SongEntity& song)
{
    return database().run([song](QSqlDatabase& db) {
        SongEntity result = song;
        SqlStatement query(db, QStringLiteral("SELECT * FROM local_song WHERE _id = ?"));
        query.exec({song.rowId});
        LocalSong empty;
        empty.rowId = song.rowId;
        result.localSong = first(query, localSongFromRow).value_or(empty);
        return result;
    });
}

QCoro::Task<QList<SongEntity>> SongQueries::attachLocalStates(QList<SongEntity> songs)
{
    return database().run([songs = std::move(songs)](QSqlDatabase& db) mutable {
        QHash<QString, LocalSong> stored;
        QStringList keys;
        keys.reserve(songs.size());
        for (const SongEntity& song : songs)
            keys.append(song.rowId);
        forEachChunk(keys, [&](const QStringList& chunk) {
            SqlStatement query(db, QStringLiteral("SELECT * FROM local_song WHERE _id IN (") + placeholders(chunk.size())
                                       + QLatin1Char(')'));
            query.exec(asArguments(chunk));
            for (LocalSong& local : all(query, localSongFromRow))
                stored.insert(local.rowId, std::move(local));
        });
        QList<LocalSong> missing;
        for (SongEntity& song : songs) {
            if (const auto found = stored.constFind(song.rowId); found != stored.cend()) {
                song.localSong = *found;
            } else {
                LocalSong empty;
                empty.rowId = song.rowId;
                song.localSong = empty;
                stored.insert(empty.rowId, empty);
                missing.append(empty);
            }
        }
        if (!missing.isEmpty())
            insertAll(db, QStringLiteral("local_song"), missing, localSongToRow, ConflictRule::replace);
        return songs;
    });
}

QCoro::Task<QList<SongEntity>> SongQueries::searchSongsByTitle(const QString& keyword, const QString& serverId,
                                                              const std::optional<QString>& sectionId, qint64 page,
                                                              qint64 pageSize)
{
    const std::optional<SongSearchIndex::Lookup> indexLookup = SongSearchIndex::keywordLookup(
        keyword, {QStringLiteral("title"), QStringLiteral("artist"), QStringLiteral("album")});
    return database().run([=](QSqlDatabase& db) {
        const QString pattern = containsPattern(keyword);
        QVariantList scopeArguments;
        const QString scope = LibraryScope{serverId, sectionId}.condition(scopeArguments, u"a");
        const QVariantList arguments = QVariantList{pattern, pattern, pattern} + scopeArguments;
        const QString matching = QStringLiteral("(a.title_fold like ? escape '\\' or a.artist_fold like ? escape '\\' "
                                                "or a.album_fold like ? escape '\\') and ")
                                 + scope;
        const QString pageLimit = QStringLiteral(" limit %1 offset %2").arg(pageSize).arg((page - 1) * pageSize);
        if (!indexLookup || !SongSearchIndex::isReadyForSearch(db)) {
            // LIKE '%…%' reads every song: by row id, not through an index.
            return readSongs(db,
                             selectWithLocalColumns()
                                 + QStringLiteral(" from song a not indexed left join local_song b on a._id = b._id where ")
                                 + matching + QStringLiteral(" order by a.create_time desc") + pageLimit,
                             arguments);
        }
        // Equal creation times stay in row order, as the scan's sort leaves
        // them. Only the page's rows are read whole.
        const QString order = QStringLiteral(" order by a.create_time desc, a.rowid");
        std::optional<SqliteBatchStatement> ids;
        // Matches dense in the section or the server: walk its songs newest
        // first, testing each, which finds a page after about a page's worth
        // of rows divided by the share of matches.
        // The server kind only scales star filters, which this has none of.
        ListFilters scopeFilters = {{FilterType::serverId, serverId}};
        if (sectionId)
            scopeFilters << ListFilter{FilterType::sectionId, *sectionId};
        const qint64 scopeSongs = std::max<qint64>(scopeSize(db, scopeFilters)->inside, 1);
        // Songs holding the keyword in any search column, of the scope (one
        // character) or of the library: at least the scope's matches.
        const std::optional<quint32> character = SongSearchIndex::singleCharacter(keyword);
        const auto walkFinds = [&](qint64 holding) {
            return double(page * pageSize) * double(scopeSongs) / double(holding) <= double(holding);
        };
        // A longer keyword's holding songs are read whole when fewer than
        // make the walk pay (they are what the sort then reads); more only
        // tell that the walk pays, without reading every one.
        qint64 holding = 0;
        std::optional<std::vector<qint64>> few;
        bool dense = false;
        if (character) {
            holding = SongSearchIndex::songsHoldingCharacter(db, serverId, sectionId, *character);
            dense = holding > 0 && walkFinds(holding);
        } else {
            few = SongSearchIndex::matchingRowsUpTo(
                db, *indexLookup, qint64(std::ceil(std::sqrt(double(page * pageSize) * double(scopeSongs)))));
            holding = few ? qint64(few->size()) : std::numeric_limits<qint64>::max();
            dense = !few || (holding > 0 && walkFinds(holding));
        }
        if (holding == 0)
            return QList<SongEntity>();
        const QString timeIndex =
            sectionId ? songListIndexSortedBy(QStringLiteral("create_time")).value() : songServerTimeIndex();
        if (dense && MissingIndexes::present(db, timeIndex)) {
            ids.emplace(db, QStringLiteral("select a.rowid from song a indexed by ") + timeIndex
                                + QStringLiteral(" where ") + matching + order + pageLimit);
            ids->start(arguments);
        }
        QList<qint64> rowIds;
        if (!ids && few && indexLookup->exact && MissingIndexes::present(db, timeIndex)
            && double(page * pageSize) * double(scopeSongs) / double(holding) <= kSortedRowCost * double(holding)) {
            // Matches known, found exactly as the columns hold them, and not
            // too sparse: the time index walked newest first, each entry
            // tested against them, reads no song row.
            ListOrderWalk walk(db,
                               QStringLiteral("select a.rowid, a.create_time, a.create_time is null from song a indexed by ")
                                   + timeIndex + QStringLiteral(" where ") + scope
                                   + QStringLiteral(" order by a.create_time desc"),
                               scopeArguments);
            std::vector<qint64> inOrder;
            while (qint64(inOrder.size()) < page * pageSize) {
                const std::vector<qint64>& run = walk.nextRun();
                if (run.empty())
                    break;
                for (qint64 row : run) {
                    if (holds(*few, row))
                        inOrder.push_back(row);
                }
            }
            for (qint64 at = (page - 1) * pageSize; at < qint64(inOrder.size()) && rowIds.size() < pageSize; ++at)
                rowIds << inOrder[size_t(at)];
            return songsByRowIds(db, rowIds);
        }
        if (!ids) {
            // Sparse matches: those the search index finds, sorted by
            // creation time alone. Sorting reads every match, so all are
            // kept for the search's further pages until the next write.
            const QString sortSql = QStringLiteral("select a.rowid from song a not indexed where ")
                                    + indexLookup->condition(QStringLiteral("a")) + QStringLiteral(" and ") + matching
                                    + order;
            const QVariantList sortArguments = QVariantList{indexLookup->query} + arguments;
            if (holding <= kMostKeptMatches) {
                FoundInOrder& found = foundInOrder(db, sortSql, sortArguments, {});
                if (!found.complete) {
                    // Known matches are read by row id, not looked up again;
                    // those found exactly as the columns hold them are only
                    // tested for the scope.
                    const bool exact = indexLookup->exact;
                    SqliteBatchStatement sorted(db, few ? QStringLiteral("select a.rowid from song a not indexed where ")
                                                              + rowListCondition(QStringLiteral("a"))
                                                              + QStringLiteral(" and ") + (exact ? scope : matching) + order
                                                        : sortSql);
                    sorted.start(few ? QVariantList{rowListArgument(*few)} + (exact ? scopeArguments : arguments)
                                     : sortArguments);
                    while (sorted.nextRow())
                        found.rows.push_back(sorted.columnInt(0));
                    found.complete = true;
                }
                for (qint64 at = (page - 1) * pageSize; at < qint64(found.rows.size()) && rowIds.size() < pageSize; ++at)
                    rowIds << found.rows[size_t(at)];
                return songsByRowIds(db, rowIds);
            }
            ids.emplace(db, sortSql + pageLimit);
            ids->start(sortArguments);
        }
        while (ids->nextRow())
            rowIds << ids->columnInt(0);
        return songsByRowIds(db, rowIds);
    });
}

QCoro::Task<bool> SongQueries::isSearchIndexReady()
{
    return database().run([](QSqlDatabase& db) { return SongSearchIndex::isReady(db); });
}

QCoro::Task<QList<SongEntity>> SongQueries::queryCachedSongs(const QString& serverId,
                                                            const std::optional<QString>& sectionId)
{
    return database().run([=](QSqlDatabase& db) {
        QVariantList arguments;
        const QString scope = LibraryScope{serverId, sectionId}.condition(arguments, u"a");
        return readSongs(db,
                         selectWithLocalColumns()
                             + QStringLiteral(" from song a , local_song b where a._id = b._id and "
                                              "b.cached_file_path is not null and ")
                             + scope + QStringLiteral(" order by a.create_time desc"),
                         arguments);
    });
}

QCoro::Task<QList<SongEntity>> SongQueries::queryQueuedSongs()
{
    return database().run([](QSqlDatabase& db) {
        return readSongs(db,
                         selectWithLocalColumns()
                             + QStringLiteral(" from song a, local_song b where a._id = b._id and "
                                              "b.last_queue_order is not null order by b.last_queue_order"),
                         {});
    });
}

QCoro::Task<QList<SongEntity>> SongQueries::matchImportedSong(const std::optional<QString>& artist,
                                                             const std::optional<QString>& path, const QString& title,
                                                             const QString& serverId)
{
    const QVariant pathValue = path ? QVariant(*path) : QVariant();
    return database().run([=](QSqlDatabase& db) {
        if (!artist) {
            return readSongs(
                db, QStringLiteral("select a.* from song a where (a.path = ? or a.title = ?) and a.server_id = ?"),
                {pathValue, title, serverId});
        }
        return readSongs(db,
                         QStringLiteral("select a.* from song a where (a.path = ? or (a.artist like ? and a.title = "
                                        "?)) and a.server_id = ?"),
                         {pathValue, QStringLiteral("%/") + *artist + QStringLiteral("/%"), title, serverId});
    });
}

QCoro::Task<QList<SongEntity>> SongQueries::querySongsWithLocalStateWhere(const QString& column, const QVariant& value)
{
    // The column name goes into the statement text, so it must be one of the table's.
    if (!songColumns().contains(column))
        throw DatabaseError(QStringLiteral("Not a column of table song: %1").arg(column));
    return database().run([=](QSqlDatabase& db) {
        return readSongs(db, joinedSongSelect() + QStringLiteral(" where a.") + column + QStringLiteral(" = ?"), {value});
    });
}

QCoro::Task<QList<SongEntity>> SongQueries::queryFolderSongs(const QString& folderId, const QStringList& keywords,
                                                            SortType sort)
{
    return database().run([=](QSqlDatabase& db) {
        QVariantList arguments{folderId};
        QString where = QStringLiteral(" where a.folder_id = ?");
        for (const QString& keyword : keywords) {
            const QString pattern = containsPattern(keyword);
            where += QStringLiteral(" AND (a.title_fold like ? escape '\\' OR a.artist_fold like ? escape '\\' "
                                    "OR a.album_fold like ? escape '\\')");
            arguments << pattern << pattern << pattern;
        }
        // Both tables have "_id": the song's own columns are named with their alias.
        const QString order = sort == SortType::random ? songOrderClause(sort) : QStringLiteral("a.") + songOrderClause(sort);
        return readSongs(db, joinedSongSelect() + where + QStringLiteral(" order by ") + order, arguments);
    });
}

QCoro::Task<QList<SongEntity>> SongQueries::queryDailyRecommendedSongs(const QString& listId, const QString& serverId,
                                                                      const std::optional<QString>& sectionId)
{
    return database().run([=](QSqlDatabase& db) {
        QVariantList arguments{listId};
        const QString scope = LibraryScope{serverId, sectionId}.condition(arguments, u"a");
        return readSongs(db,
                         selectWithLocalColumns()
                             + QStringLiteral(" from song a, local_song b where b.recommend_date = ? and ")
                             + scope + QStringLiteral(" and a._id = b._id"),
                         arguments);
    });
}

QCoro::Task<qint64> SongQueries::saveLocalSong(const LocalSong& localSong)
{
    return database().run([localSong](QSqlDatabase& db) {
        return insertRow(db, QStringLiteral("local_song"), localSongToRow(localSong), ConflictRule::replace);
    });
}

QCoro::Task<> SongQueries::saveLocalSongs(const QList<LocalSong>& localSongs)
{
    return database().run([localSongs](QSqlDatabase& db) {
        insertAll(db, QStringLiteral("local_song"), localSongs, localSongToRow, ConflictRule::replace);
    });
}

QCoro::Task<std::optional<LocalSong>> SongQueries::queryLocalSongById(const QString& rowKey)
{
    return database().run([rowKey](QSqlDatabase& db) {
        SqlStatement query(db, QStringLiteral("SELECT * FROM local_song WHERE _id = ?"));
        query.exec({rowKey});
        return first(query, localSongFromRow);
    });
}

QCoro::Task<QList<LocalSong>> SongQueries::queryLocalSongsByIds(const QStringList& rowKeys)
{
    return database().run([rowKeys](QSqlDatabase& db) {
        QList<LocalSong> result;
        forEachChunk(rowKeys, [&](const QStringList& chunk) {
            SqlStatement query(db, QStringLiteral("SELECT * FROM local_song WHERE _id IN (") + placeholders(chunk.size())
                                       + QLatin1Char(')'));
            query.exec(asArguments(chunk));
            result << all(query, localSongFromRow);
        });
        return result;
    });
}

QCoro::Task<int> SongQueries::deleteLocalSongsByIds(const QStringList& rowKeys)
{
    return database().run([rowKeys](QSqlDatabase& db) { return deleteRowsByKeys(db, QStringLiteral("local_song"), rowKeys); });
}

QCoro::Task<int> SongQueries::deleteSongRowsByKeys(const QStringList& rowKeys)
{
    return database().run([rowKeys](QSqlDatabase& db) { return deleteRowsByKeys(db, QStringLiteral("song"), rowKeys); });
}

QCoro::Task<int> SongQueries::deleteAllLocalSongs()
{
    return database().run(
        [](QSqlDatabase& db) { return SqlStatement(db, QStringLiteral("DELETE FROM local_song")).exec().rowsAffected(); });
}

QCoro::Task<> SongQueries::saveQueueOrder(const QStringList& rowKeysInQueueOrder)
{
    return database().run([rowKeysInQueueOrder](QSqlDatabase& db) {
        SqlTransaction transaction(db);
        execSql(db, QStringLiteral("UPDATE local_song SET last_queue_order = NULL"));
        SqlStatement update(db, QStringLiteral("UPDATE local_song SET last_queue_order = ? WHERE _id = ?"));
        for (qsizetype i = 0; i < rowKeysInQueueOrder.size(); ++i)
            update.exec({qint64(i), rowKeysInQueueOrder.at(i)});
        transaction.commit();
    });
}

QCoro::Task<int> SongQueries::saveLyricsOffset(const QString& rowKey, qint64 offset,
                                               const std::optional<QString>& savedLyrics)
{
    return database().run([=](QSqlDatabase& db) {
        if (savedLyrics) {
            return SqlStatement(db, QStringLiteral("UPDATE local_song SET lyric_offset = ?, saved_lyrics = ? WHERE _id = ?"))
                .exec({offset, *savedLyrics, rowKey})
                .rowsAffected();
        }
        return SqlStatement(db, QStringLiteral("UPDATE local_song SET lyric_offset = ? WHERE _id = ?"))
            .exec({offset, rowKey})
            .rowsAffected();
    });
}

QCoro::Task<> SongQueries::saveSavedLyrics(const QString& rowKey, const QString& lyrics)
{
    return database().run([=](QSqlDatabase& db) {
        SqlStatement(db, QStringLiteral("INSERT INTO local_song (_id, saved_lyrics) VALUES (?, ?) "
                                        "ON CONFLICT (_id) DO UPDATE SET saved_lyrics = excluded.saved_lyrics"))
            .exec({rowKey, lyrics});
    });
}

QCoro::Task<int> SongQueries::clearRecommendDates(const std::optional<QString>& sectionId, const QString& serverId)
{
    return database().run([=](QSqlDatabase& db) {
        QVariantList arguments;
        const QString scope = LibraryScope{serverId, sectionId}.condition(arguments);
        return SqlStatement(db, QStringLiteral("UPDATE local_song SET recommend_date = null WHERE _id in (SELECT _id "
                                               "FROM song WHERE ")
                                    + scope + QLatin1Char(')'))
            .exec(arguments)
            .rowsAffected();
    });
}

} // namespace vantelo
