/*
 * Keeps one sort order for each kind of list and ties each to its JSON key through fields(). The
 * member initialisers give the orders of a record that was never saved.
 */
#pragma once

#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsFields.h"
#include "core/settings/SortType.h"

namespace vantelo {

// Section "sort_type_settings": the sort order of each list, by index.
struct SortTypeSettings {
    static constexpr const char* sectionKey = "sort_type_settings";

    SortType albumSortType = SortType::addTimeDesc;
    SortType artistSortType = SortType::artistAsc;
    SortType allSongSortType = SortType::addTimeDesc;
    SortType localSongSortType = SortType::addTimeDesc;
    SortType starredSongSortType = SortType::starTimeDesc;
    // By way of songOrderClause this sorts by disc number first and then by track, so the discs of
    // an album do not mix.
    SortType albumSongSortType = SortType::trackAsc;
    SortType songListSongSortType = SortType::idAsc;
    SortType folderSortType = SortType::nameAsc;
    SortType genreSortType = SortType::nameAsc;

    static const auto& fields()
    {
        // Built on the first call and shared from then on. The keys are written out by hand, so a
        // new member needs its own entry here, and renaming a key would cut it off from values
        // already saved under the old one.
        static const auto table = settingsFields(
            field("albumSortType", &SortTypeSettings::albumSortType),
            field("artistSortType", &SortTypeSettings::artistSortType),
            field("allSongSortType", &SortTypeSettings::allSongSortType),
            field("localSongSortType", &SortTypeSettings::localSongSortType),
            field("starredSongSortType", &SortTypeSettings::starredSongSortType),
            field("albumSongSortType", &SortTypeSettings::albumSongSortType),
            field("songListSongSortType", &SortTypeSettings::songListSongSortType),
            field("folderSortType", &SortTypeSettings::folderSortType),
            field("genreSortType", &SortTypeSettings::genreSortType));
        return table;
    }

    Json toJson() const;
    static SortTypeSettings fromJson(const Json& object);
    // The defaulted comparison covers each member, so a new one takes part without a change here.
    bool operator==(const SortTypeSettings&) const = default;
};


} // namespace vantelo
