#include "core/settings/SortTypeSettings.h"

#include "core/settings/SettingsStore.h"

namespace vantelo {

namespace {

// Entries in their written order; a missing entry reads as the default record's value.
constexpr std::pair<const char*, SortType SortTypeSettings::*> kSortEntries[] = {
    {"albumSortType", &SortTypeSettings::albumSortType},
    {"artistSortType", &SortTypeSettings::artistSortType},
    {"allSongSortType", &SortTypeSettings::allSongSortType},
    {"localSongSortType", &SortTypeSettings::localSongSortType},
    {"starredSongSortType", &SortTypeSettings::starredSongSortType},
    {"albumSongSortType", &SortTypeSettings::albumSongSortType},
    {"songListSongSortType", &SortTypeSettings::songListSongSortType},
    {"folderSortType", &SortTypeSettings::folderSortType},
    {"genreSortType", &SortTypeSettings::genreSortType},
};

} // namespace

Json SortTypeSettings::toJson() const
{
    Json j;
    for (const auto& [key, field] : kSortEntries)
        j[key] = jsonIndexOf(this->*field);
    return j;
}

SortTypeSettings SortTypeSettings::fromJson(const Json& object)
{
    const JsonFields f(object);
    SortTypeSettings s;
    for (const auto& [key, field] : kSortEntries)
        s.*field = f.enumByIndex(key, s.*field);
    return s;
}

VANTELO_DEFINE_SETTINGS_SECTION(SortTypeSettings, sortTypeSettings, saveSortTypeSettings)

} // namespace vantelo
