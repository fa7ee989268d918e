#pragma once

#include "model/server/MusicServerType.h"
#include "server/http/HttpHeaders.h"
#include "server/http/QueryItems.h"
#include "server/http/RequestExtras.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace vantelo {

class ServerConfig;
class ServerCredentials;

// Each server kind's authentication as it goes on the wire, built anew from
// the credentials for every request (so a renewed token is used at once).
// The identity texts (client name and version, device, device id) come from
// the device record that owns the credentials' server.

// Headers: Navidrome bearer and client id; the MediaBrowser "authorization" of
// Emby and Jellyfin; the Audio Station session cookie and form content type;
// the X-Plex identity headers and token. Subsonic has none.
HttpHeaders serverAuthHeaders(const ServerCredentials& credentials, MusicServerType kind);

// Query parameters, for the kinds whose server takes them only in the URL:
// Subsonic ("u", "v", "c", then a fresh salt "s" and token "t", or after a
// code-41 refusal the password form "p") and Navidrome's Subsonic interface.
// Emby, Jellyfin, Audio Station and Plex accept headers or a login body, so
// their credentials never go into a URL: their query is empty.
QueryItems authQueryFor(const ServerCredentials& credentials, MusicServerType kind);

// The login request body of the kind, keys in order.
nlohmann::ordered_json loginBodyFor(const ServerCredentials& credentials, MusicServerType kind);

// The password in the legacy Subsonic form: "enc:" and the lowercase hex of
// its UTF-8 bytes.
QString legacyPasswordForm(const QString& password);

// The extras of a request of `config`'s server: its kind, the client's
// re-login, and the login body and headers of its current credentials (none
// when it has none; such a request is never renewed either). The second form
// leaves out the re-login, for requests that must never renew the session
// (logins, play reports).
RequestExtras requestExtra(const ServerConfig& config, std::shared_ptr<SessionRenewal> tokenRefresh);
RequestExtras requestExtraWithoutRefresh(const ServerConfig& config);

} // namespace vantelo
