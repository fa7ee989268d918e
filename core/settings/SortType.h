/*
 * Defines the list sort orders and their names, which are matched by position alone, as are the
 * clauses in songOrderClause.
 */
#pragma once

#include "core/settings/SettingsJson.h"

namespace vantelo {

// The list sort orders, stored by index (0..21). There is no ascending rating order.
enum class SortType {
    // Saved settings hold the index, so inserting or moving an enumerator would change what stored
    // values mean.
    addTimeAsc,
    addTimeDesc,
    nameAsc,
    nameDesc,
    artistAsc,
    artistDesc,
    random,
    albumAsc,
    albumDesc,
    starTimeAsc,
    starTimeDesc,
    publishTimeAsc,
    publishTimeDesc,
    playTimeAsc,
    playTimeDesc,
    playCountAsc,
    playCountDesc,
    ratingDesc,
    idAsc,
    idDesc,
    trackAsc,
    trackDesc,
};

template<>
struct EnumNames<SortType> {
    // The entry at position i names the enumerator with value i: ratingDesc has value 17 and is
    // the eighteenth name.
    static constexpr std::array<std::string_view, 22> names{
        "addTimeAsc",     "addTimeDesc",     "nameAsc",      "nameDesc",     "artistAsc",    "artistDesc",
        "random",         "albumAsc",        "albumDesc",    "starTimeAsc",  "starTimeDesc", "publishTimeAsc",
        "publishTimeDesc", "playTimeAsc",    "playTimeDesc", "playCountAsc", "playCountDesc", "ratingDesc",
        "idAsc",          "idDesc",          "trackAsc",     "trackDesc"};
};

} // namespace vantelo
