#include "core/settings/DataFetchSettings.h"

#include "core/settings/SettingsStore.h"
#include "core/text/DateFormat.h"

namespace vantelo {

Json DataFetchSettings::toJson() const
{
    Json j;
    j["incrementalSync"] = incrementalSync;
    j["suggestionListId"] = jsonOf(suggestionListId);
    j["suggestionSize"] = suggestionSize;
    j["fetchIntervalOfSongList"] = fetchIntervalOfSongList;
    j["fetchIntervalOfSong"] = fetchIntervalOfSong;
    j["fetchIntervalOfAlbum"] = fetchIntervalOfAlbum;
    j["fetchIntervalOfArtist"] = fetchIntervalOfArtist;
    j["lastFetchTimeOfFavorite"] =
        lastFetchTimeOfFavorite ? Json(lastFetchTimeOfFavorite->toMSecsSinceEpoch()) : Json(nullptr);
    return j;
}

DataFetchSettings DataFetchSettings::fromJson(const Json& object)
{
    const JsonFields f(object);
    DataFetchSettings s;
    s.incrementalSync = f.boolean("incrementalSync", true);
    s.suggestionListId = f.text("suggestionListId", QString());
    s.suggestionSize = f.integer("suggestionSize", 50);
    s.fetchIntervalOfSongList = f.integer("fetchIntervalOfSongList", 1);
    s.fetchIntervalOfSong = f.integer("fetchIntervalOfSong", 1);
    s.fetchIntervalOfAlbum = f.integer("fetchIntervalOfAlbum", 1);
    s.fetchIntervalOfArtist = f.integer("fetchIntervalOfArtist", 1);
    if (const auto millis = f.optionalInteger<qint64>("lastFetchTimeOfFavorite")) {
        try {
            s.lastFetchTimeOfFavorite = dateTimeFromMillis(*millis);
        } catch (const std::out_of_range&) {
            JsonFields::fail("lastFetchTimeOfFavorite", "is out of range");
        }
    }
    return s;
}

VANTELO_DEFINE_SETTINGS_SECTION(DataFetchSettings, dataFetchSettings, saveDataFetchSettings)

} // namespace vantelo
