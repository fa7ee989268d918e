#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vantelo::SongSearchIndex {

// A trigram full-text index ("song_search", FTS5) over the songs' case-folded
// search columns, so a keyword search reads the matching songs instead of
// every song. Keywords of one or two characters, which trigrams cannot look
// up, use a second index ("song_gram"): the distinct characters and
// character pairs of each song's search columns, each an ASCII token. Triggers on table song note each change in the same
// transaction as the rows they mirror ("song_search_queue"); the writer of a
// batch and every search apply the notes (`catchUp`), so the index and its
// notes together always equal the rows, also after a crash.
//
// An older file gets the index empty and fills it in steps on the database
// thread (`buildStep`), so the library stays usable meanwhile: rows up to
// "song_search_state.built_through" are indexed (the triggers keep exactly
// those), and searches read the songs themselves until every row is.
//
// With the index go the number of songs of each section holding each
// character ("song_char_count"), changed by the same writes, so that the
// total of a one-character search, which may be half the library, is read
// rather than counted.

// The statements that add the index, its state, its notes and its triggers
// (schema step 28).
QStringList createStatements();

// The statements that add the index of characters and pairs and start both
// indexes anew, to be filled in steps (schema step 30).
QStringList createGramStatements();

// The statements that add the songs' per-section counts of characters,
// let the notes carry the section of a removed row, and start the indexes
// anew (schema step 31).
QStringList createCountStatements();

// The statements that make both indexes anew without the sizes of each
// song's columns, which no search reads and every indexed song wrote a row
// of, to be filled in steps (schema step 34).
QStringList createUnsizedStatements();

// Adds to the connection the SQL function the index's writes use; once per
// connection, before any other call here.
void prepareConnection(QSqlDatabase& db);

// Indexes the next rows not yet indexed (at most `rowCount`) in one
// transaction; returns true once every row is indexed.
bool buildStep(QSqlDatabase& db, int rowCount = 5000);

// Applies the noted changes to the index, in a few statements however many
// rows changed. Within the caller's transaction when there is one.
void catchUp(QSqlDatabase& db);

// `catchUp`, then whether searches may read the index.
bool isReadyForSearch(QSqlDatabase& db);

// Whether every song row is in the index (or noted for it).
bool isReady(QSqlDatabase& db);

// When table song holds no row and the index is complete: marks the index as
// holding no row, so the rows written next are not noted batch by batch and
// `buildStep` indexes them later in a few large steps (searches read the
// songs themselves meanwhile; an open resumes the steps after a crash).
// Within the caller's transaction; returns whether it set the index aside.
bool setAsideWhileEmpty(QSqlDatabase& db);

// How the index finds the songs whose search columns hold a keyword: the
// full-text table to ask and its query.
struct Lookup {
    QString table;
    QString query;
    // Whether the rows found hold the keyword in the columns asked for,
    // not merely in any search column.
    bool exact = true;

    // "<alias>.rowid IN (...)": the condition with one "?" for `query`.
    QString condition(const QString& alias) const;
};

// The lookup that finds the folded keyword as a substring of an indexed
// column; none for the empty keyword. The songs found are exactly those of
// LIKE on the folded columns, except that with `columns` given a keyword of
// one or two characters finds the songs holding it in any search column:
// such callers test the columns themselves too.
std::optional<Lookup> keywordLookup(const QString& keyword, const QStringList& columns = {});

// The one character of a keyword that folds to a single character.
std::optional<quint32> singleCharacter(const QString& keyword);

// How many songs of the section (of every section of the server without
// one) hold the character in a search column, as kept with the index (only
// while `isReady`): what LIKE on the folded columns counts.
qint64 songsHoldingCharacter(QSqlDatabase& db, const QString& serverId, const std::optional<QString>& sectionId,
                             quint32 character);

// How many rows the lookup finds.
qint64 countMatches(QSqlDatabase& db, const Lookup& lookup);

// The row ids the lookup finds, ascending.
std::vector<qint64> matchingRows(QSqlDatabase& db, const Lookup& lookup);

// The same when the lookup finds at most `most` rows; none when it finds
// more, having read no more than one row beyond. Tells a rare keyword, whose
// rows are then known, from a common one without reading every match.
std::optional<std::vector<qint64>> matchingRowsUpTo(QSqlDatabase& db, const Lookup& lookup, qint64 most);

// The index text of one song's folded search columns (UTF-8): its distinct
// characters and character pairs, in a fixed order.
QByteArray gramText(const QList<QByteArrayView>& columns);

} // namespace vantelo::SongSearchIndex
