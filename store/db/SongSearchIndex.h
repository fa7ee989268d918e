#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace vantelo::SongSearchIndex {

// A trigram full-text index ("song_search", FTS5) over the songs' case-folded
// search columns, so a keyword search reads the matching songs instead of
// every song. Triggers on table song note each change in the same
// transaction as the rows they mirror ("song_search_queue"); the writer of a
// batch and every search apply the notes (`catchUp`), so the index and its
// notes together always equal the rows, also after a crash.
//
// An older file gets the index empty and fills it in steps on the database
// thread (`buildStep`), so the library stays usable meanwhile: rows up to
// "song_search_state.built_through" are indexed (the triggers keep exactly
// those), and searches read the songs themselves until every row is.

// The statements that add the index, its state, its notes and its triggers
// (schema step 28).
QStringList createStatements();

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

// The full-text query that finds the folded keyword as a substring of an
// indexed column (of `columns` only, when given); none when the keyword is
// shorter than three characters, which the trigram index cannot look up.
std::optional<QString> substringQuery(const QString& keyword, const QStringList& columns = {});

} // namespace vantelo::SongSearchIndex
