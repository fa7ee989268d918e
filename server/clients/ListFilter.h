#pragma once

#include <QList>
#include <QVariant>
#include <optional>

namespace vantelo {

enum class FilterType {
    keyword,
    favorite,
    album,
    albumName,
    artist,
    stars,
    fileType,
    decade,
    genre,
    notPlayed,
    albumType,
    folder,
    serverId,
    sectionId,
    multipleVersions,
    artistName,
    maxDuration,
    serverType,
};

// One filter of a library request; the value's form depends on the type
// (a text, an id, a number, a year range, or nothing).
struct ListFilter {
    FilterType type;
    QVariant value;

    bool operator==(const ListFilter&) const = default;
};

} // namespace vantelo
