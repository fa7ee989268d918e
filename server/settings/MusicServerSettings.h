#pragma once

#include "core/settings/ObservableValue.h"
#include "core/settings/SectionHolder.h"
#include "core/settings/SettingsFields.h"
#include "model/server/MusicServerType.h"

#include <QDateTime>
#include <QStringList>
#include <optional>

namespace vantelo {

// The last scan time as "yyyy-MM-dd HH:mm:ss"; none is written as the current time.
struct ScanTimeForm {
    using Value = std::optional<QDateTime>;
    Json write(const std::optional<QDateTime>& time) const;
    std::optional<Value> read(const JsonFields& in, std::string_view key) const;
};

// Section "library_settings": the single-server record of configuration
// version 0. The upgrade to version 1 turns its server fields into a server
// record; afterwards only its search history is used.
struct MusicServerSettings {
    static constexpr const char* sectionKey = "library_settings";

    MusicServerType apiType = MusicServerType::subsonic; // required when stored
    std::optional<QString> serverType;
    std::optional<QString> serverVersion;
    std::optional<QString> synoConnectId;
    std::optional<QString> mainHost;
    std::optional<QString> bakHost;
    // Login data by server kind ("cookies", "deviceId"; "Token", "UserId"; "s", "t", "u").
    Json loginInfo = Json::object();
    std::optional<QString> username;
    std::optional<QString> password;
    bool scanning = false;
    qint64 songCount = 0;
    // Required when stored ("yyyy-MM-dd HH:mm:ss"); written as the current
    // time when none is set.
    std::optional<QDateTime> lastScanTime;
    QStringList searchHistory;

    static const auto& fields()
    {
        static const auto table = settingsFields(
            field("apiType", &MusicServerSettings::apiType).required(),
            field("serverType", &MusicServerSettings::serverType),
            field("serverVersion", &MusicServerSettings::serverVersion),
            field("synoConnectId", &MusicServerSettings::synoConnectId),
            field("mainHost", &MusicServerSettings::mainHost),
            field("bakHost", &MusicServerSettings::bakHost),
            field("loginInfo", &MusicServerSettings::loginInfo),
            field("username", &MusicServerSettings::username),
            field("password", &MusicServerSettings::password),
            field("scanning", &MusicServerSettings::scanning),
            field("songCount", &MusicServerSettings::songCount),
            field("lastScanTime", &MusicServerSettings::lastScanTime, ScanTimeForm{}).required(),
            field("searchHistory", &MusicServerSettings::searchHistory));
        return table;
    }

    Json toJson() const;
    static MusicServerSettings fromJson(const Json& object);
    bool operator==(const MusicServerSettings&) const = default;
};

} // namespace vantelo
