/*
 * Holds the replay gain switches and the extra gain in decibels, with one field table serving both
 * the JSON writer and reader.
 */
#pragma once

#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsFields.h"

namespace vantelo {

// Section "replay_gain_settings". "preAmplification" must be stored as a real.
struct ReplayGainSettings {
    static constexpr const char* sectionKey = "replay_gain_settings";

    bool enable = false;
    bool preferAlbumGain = true;
    double preAmplification = 0.0; // dB

    static const auto& fields()
    {
        // The realOnly form makes preAmplification stricter than an ordinary double field, which
        // takes any number: 6.0 fits, 6 does not.
        static const auto table = settingsFields(
            field("enable", &ReplayGainSettings::enable),
            field("preferAlbumGain", &ReplayGainSettings::preferAlbumGain),
            field("preAmplification", &ReplayGainSettings::preAmplification, realOnly));
        return table;
    }

    Json toJson() const;
    static ReplayGainSettings fromJson(const Json& object);
    bool operator==(const ReplayGainSettings&) const = default;
};


} // namespace vantelo
