#pragma once

#include <QList>
#include <QString>
#include <variant>

namespace vantelo {

// The kinds of library list filter, stored by index.
enum class FilterType {
    none = 0,  // no clause in any query
    stars = 1,
    favorite = 2,
    multipleVersions = 3,
    decade = 4,
    albumType = 5,
    fileType = 6,
    keyword = 7,
    album = 8,
    albumName = 9,
    artist = 10,
    artistName = 11,
    maxDuration = 12,
    folder = 13,
    genre = 14,
    serverId = 15,
    serverType = 16,
    sectionId = 17,
    notPlayed = 18,
};

// Albums of exactly one song, live recordings, large compilations.
enum class AlbumType { none = 0, track = 1, live = 2, compilation = 3 };

// A span of release years, both ends included.
struct DecadeRange {
    qint64 firstYear = 0;
    qint64 lastYear = 0;

    bool operator==(const DecadeRange&) const = default;
};

// One condition of a library list request: a kind and its value. Values by
// kind: true for favorite, multipleVersions and notPlayed; a number for stars
// (0 to 5) and maxDuration (seconds); a DecadeRange for decade; an AlbumType
// for albumType; a text for the others (keyword, ids, names, file type).
struct ListFilter {
    using Value = std::variant<std::monostate, bool, qint64, QString, AlbumType, DecadeRange>;

    FilterType type = FilterType::none;
    Value value;

    // The value as text ("" when it is not a text; numbers in decimal).
    QString text() const;
    // The value as a number (0 when it is not one).
    qint64 number() const;

    bool operator==(const ListFilter&) const = default;
};

using ListFilters = QList<ListFilter>;

} // namespace vantelo
