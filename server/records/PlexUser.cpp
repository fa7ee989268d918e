/*
 * Turns a signed-in Plex account and its playback preferences into JSON objects. This is one-way:
 * no reader stands beside the writers. The account writer calls the profile writer for its nested
 * object and writes null when there is no profile, so the set of keys is the same for each
 * account.
 */
#include "server/records/PlexUser.h"

namespace vantelo {

Json plexUserProfileToJson(const PlexUserProfile& profile)
{
    Json json = Json::object();
    json["autoSelectAudio"] = profile.autoSelectAudio;
    json["autoSelectSubtitle"] = profile.autoSelectSubtitle;
    json["defaultAudioLanguage"] = jsonOf(profile.defaultAudioLanguage);
    json["defaultSubtitleLanguage"] = jsonOf(profile.defaultSubtitleLanguage);
    json["defaultSubtitleAccessibility"] = profile.defaultSubtitleAccessibility;
    json["defaultSubtitleForced"] = profile.defaultSubtitleForced;
    json["watchedIndicator"] = profile.watchedIndicator;
    return json;
}

Json plexUserToJson(const PlexUser& user)
{
    Json json = Json::object();
    json["id"] = user.id;
    json["authToken"] = jsonOf(user.authToken);
    json["rememberExpiresAt"] = millisJsonOf(user.rememberExpiresAt);
    json["joinedAt"] = millisJsonOf(user.joinedAt);
    json["anonymous"] = user.anonymous;
    json["guest"] = user.guest;
    json["country"] = jsonOf(user.country);
    json["locale"] = jsonOf(user.locale);
    // The field cannot share the key's name, since protected is a C++ keyword.
    json["protected"] = user.isProtected;
    json["restricted"] = user.restricted;
    // Email, friendlyName and thumb are optional and become null when absent; their keys are still
    // written.
    json["email"] = jsonOf(user.email);
    json["emailOnlyAuth"] = user.emailOnlyAuth;
    json["mailingListActive"] = user.mailingListActive;
    json["mailingListStatus"] = jsonOf(user.mailingListStatus);
    json["experimentalFeatures"] = user.experimentalFeatures;
    json["friendlyName"] = jsonOf(user.friendlyName);
    json["thumb"] = jsonOf(user.thumb);
    json["title"] = jsonOf(user.title);
    json["username"] = jsonOf(user.username);
    json["uuid"] = jsonOf(user.uuid);
    json["twoFactorEnabled"] = user.twoFactorEnabled;
    json["hasPassword"] = user.hasPassword;
    json["home"] = user.home;
    json["homeAdmin"] = user.homeAdmin;
    json["homeSize"] = user.homeSize;
    json["maxHomeSize"] = user.maxHomeSize;
    // A default-constructed Json is null, which also gives both branches of the conditional the
    // same type.
    json["profile"] = user.profile ? plexUserProfileToJson(*user.profile) : Json();
    return json;
}

} // namespace vantelo
