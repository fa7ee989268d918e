#pragma once

#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsFields.h"

#include <QDateTime>
#include <optional>

namespace vantelo {

// A time stored as milliseconds since the epoch.
struct MillisDateTimeForm {
    using Value = QDateTime;
    Json write(const QDateTime& time) const;
    std::optional<QDateTime> read(const JsonFields& in, std::string_view key) const;
};

// Section "data_fetch_settings": library synchronisation and the daily recommendation.
struct DataFetchSettings {
    static constexpr const char* sectionKey = "data_fetch_settings";

    bool incrementalSync = true;
    // Contains the date (yyyy-MM-dd) of the day the recommendation was made;
    // a new one is made when it does not contain today's date.
    QString suggestionListId;
    int suggestionSize = 50;
    // Kept and written back; nothing else reads them.
    int fetchIntervalOfSongList = 1;
    int fetchIntervalOfSong = 1;
    int fetchIntervalOfAlbum = 1;
    int fetchIntervalOfArtist = 1;
    std::optional<QDateTime> lastFetchTimeOfFavorite;

    static const auto& fields()
    {
        static const auto table = settingsFields(
            field("incrementalSync", &DataFetchSettings::incrementalSync),
            field("suggestionListId", &DataFetchSettings::suggestionListId),
            field("suggestionSize", &DataFetchSettings::suggestionSize),
            field("fetchIntervalOfSongList", &DataFetchSettings::fetchIntervalOfSongList),
            field("fetchIntervalOfSong", &DataFetchSettings::fetchIntervalOfSong),
            field("fetchIntervalOfAlbum", &DataFetchSettings::fetchIntervalOfAlbum),
            field("fetchIntervalOfArtist", &DataFetchSettings::fetchIntervalOfArtist),
            field("lastFetchTimeOfFavorite", &DataFetchSettings::lastFetchTimeOfFavorite, MillisDateTimeForm{}));
        return table;
    }

    Json toJson() const;
    static DataFetchSettings fromJson(const Json& object);
    bool operator==(const DataFetchSettings&) const = default;
};


} // namespace vantelo
