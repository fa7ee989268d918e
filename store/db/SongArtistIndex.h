#pragma once

#include <QStringList>

namespace vantelo::SongArtistIndex {

// Table "song_artist" holds one row per (song, artist id) of a song's artist
// ids and album artist ids, so an artist's songs are found through an index
// instead of a pattern match over every song row. Triggers on table "song"
// keep it current for every writer; a song's rows are rewritten whenever the
// song is inserted (also by INSERT OR REPLACE) or its ids change.
// The statements that create the table, its index and triggers, and fill it
// from the songs already stored.
QStringList createStatements();

// The condition on song alias "a" that keeps the songs of one artist id,
// with a single "?" for the id.
QString songOfArtistCondition();

} // namespace vantelo::SongArtistIndex
