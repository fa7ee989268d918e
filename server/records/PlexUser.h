#pragma once

#include "server/records/RecordJson.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace vantelo {

// Playback preferences of a Plex account.
struct PlexUserProfile {
    bool autoSelectAudio = false;
    bool autoSelectSubtitle = false;
    QString defaultAudioLanguage;
    QString defaultSubtitleLanguage;
    bool defaultSubtitleAccessibility = false;
    bool defaultSubtitleForced = false;
    bool watchedIndicator = false;

    friend bool operator==(const PlexUserProfile&, const PlexUserProfile&) = default;
};

// The account a Plex sign-in answers with. Kept in memory by the client only:
// its token is the credentials' token, which the secret store keeps.
struct PlexUser {
    qint64 id = 1;
    QString authToken;
    QDateTime rememberExpiresAt;
    QDateTime joinedAt;
    bool anonymous = false;
    bool guest = false;
    QString country = QStringLiteral("CN");
    QString locale = QStringLiteral("zh");
    bool isProtected = false;
    bool restricted = false;
    std::optional<QString> email;
    bool emailOnlyAuth = false;
    bool mailingListActive = false;
    QString mailingListStatus;
    bool experimentalFeatures = false;
    std::optional<QString> friendlyName;
    std::optional<QString> thumb;
    QString title;
    QString username;
    QString uuid;
    bool twoFactorEnabled = false;
    bool hasPassword = false;
    bool home = false;
    bool homeAdmin = false;
    qint64 homeSize = 1;
    qint64 maxHomeSize = 15;
    std::optional<PlexUserProfile> profile;

    friend bool operator==(const PlexUser&, const PlexUser&) = default;
};

// The map form: keys in field order, date-times as milliseconds since 1970,
// absent texts and profile as null.
Json plexUserToJson(const PlexUser& user);
Json plexUserProfileToJson(const PlexUserProfile& profile);

} // namespace vantelo
