/*
 * Maps a page's source key to its own play mode and sort order through one table of member
 * pointers. Getters and setters share that lookup; the setters change the section in memory, save
 * it and then update the page.
 */
#include "core/settings/ListSourceSettings.h"

#include "core/logging/Log.h"
#include "core/settings/SettingsSections.h"

namespace vantelo {

namespace {

// Member pointers name a field without an object, so the same row serves both reading and writing.
struct ListSourceEntries {
    const char* sourceKey;
    PlayMode PlayModeSettings::*playMode;
    SortType SortTypeSettings::*sortType; // nullptr: the source has no sort entry
};

// "suggest" has a play mode but a null sort pointer: its play mode can be stored, while
// sortTypeForSource returns nothing for it. A new source needs a row here.
constexpr ListSourceEntries kListSources[] = {
    {"all_music", &PlayModeSettings::allSong, &SortTypeSettings::allSongSortType},
    {"local_music", &PlayModeSettings::localSong, &SortTypeSettings::localSongSortType},
    {"starred_music", &PlayModeSettings::starredSong, &SortTypeSettings::starredSongSortType},
    {"suggest", &PlayModeSettings::suggestSong, nullptr},
    {"album", &PlayModeSettings::albumSong, &SortTypeSettings::albumSongSortType},
    {"song_list", &PlayModeSettings::playlistSong, &SortTypeSettings::songListSongSortType},
    {"folder", &PlayModeSettings::folderSong, &SortTypeSettings::folderSortType},
};

const ListSourceEntries* entriesOf(const QString& sourceKey)
{
    for (const ListSourceEntries& entries : kListSources) {
        if (sourceKey == QLatin1String(entries.sourceKey))
            return &entries;
    }
    return nullptr;
}

} // namespace

PlayMode playModeForSource(SectionHolder<PlayModeSettings>& playModes, const QString& sourceKey)
{
    const ListSourceEntries* entries = entriesOf(sourceKey);
    return entries ? playModes.get().*(entries->playMode) : PlayMode::all;
}

void setPlayModeForSource(SectionHolder<PlayModeSettings>& playModes, ListSourcePage& page, PlayMode mode)
{
    logInfo(QStringLiteral("播放模式切换至：PlayMode.") + enumName(mode));
    if (page.playSourceTag().isEmpty())
        return;
    // A tagged page with an unknown source stores nothing, yet the section is still saved and the
    // page still shows the mode.
    if (const ListSourceEntries* entries = entriesOf(page.sourceKey()))
        playModes.get().*(entries->playMode) = mode;
    saveSection(playModes);
    page.showPlayMode(mode);
}

std::optional<SortType> sortTypeForSource(SectionHolder<SortTypeSettings>& sortTypes, const QString& sourceKey)
{
    const ListSourceEntries* entries = entriesOf(sourceKey);
    if (!entries || !entries->sortType)
        return std::nullopt;
    return sortTypes.get().*(entries->sortType);
}

void setSortTypeForSource(SectionHolder<SortTypeSettings>& sortTypes, ListSourcePage& page, SortType type)
{
    const ListSourceEntries* entries = entriesOf(page.sourceKey());
    // Both checks are needed: the row may be missing, or its sort pointer null.
    if (entries && entries->sortType)
        sortTypes.get().*(entries->sortType) = type;
    saveSection(sortTypes);
    // Comes after the store, so a page that looks up its order while reloading finds the new one.
    page.reloadFromFirstPage();
}

} // namespace vantelo
