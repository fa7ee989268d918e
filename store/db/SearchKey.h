#pragma once

#include <QString>
#include <QStringList>

namespace vantelo {

// Library searches compare case-folded copies of the searched columns (the
// "*_fold" columns) with a case-folded pattern: SQLite's LIKE folds ASCII
// letters only, so "Émile" would not find "émile" by itself.
QString foldForSearch(const QString& text);

// `text` with "\", "%" and "_" escaped by a backslash, so that a LIKE
// with "escape '\'" matches them as themselves.
QString escapeLikeText(const QString& text);

// The LIKE pattern that finds `keyword` anywhere in a folded column:
// "%" + folded keyword, its wildcards escaped + "%". Every condition using it
// says "escape '\'": a keyword such as "100%" or "a_b" means those
// characters, not wildcards.
QString containsPattern(const QString& keyword);

// The searched columns of each table. Each has a case-folded copy named
// `foldColumn(column)` ("title" -> "title_fold"), written with the row.
inline const QStringList kSongSearchColumns = {QStringLiteral("title"), QStringLiteral("album"),
                                               QStringLiteral("artist"), QStringLiteral("album_artist")};
inline const QStringList kAlbumSearchColumns = {QStringLiteral("title"), QStringLiteral("artist"),
                                                QStringLiteral("album_artist")};
inline const QStringList kArtistSearchColumns = {QStringLiteral("name")};
inline const QStringList kFolderSearchColumns = {QStringLiteral("folder_name")};

inline QString foldColumn(const QString& column) { return column + QStringLiteral("_fold"); }

} // namespace vantelo
