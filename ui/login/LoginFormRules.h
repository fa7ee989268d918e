#pragma once

#include "model/server/MusicServerType.h"

#include <QString>
#include <optional>

namespace vantelo {

// Which address field the login form shows for a server kind: the host for
// the kinds that take a plain address, the address-or-QuickConnect field for
// Audio Station, none for Plex (the account finds the server) or no kind.
bool showsHostField(std::optional<MusicServerType> kind);
bool showsQuickConnectField(std::optional<MusicServerType> kind);

// The form's validators: the message in the interface language, or none when
// the value is accepted.
std::optional<QString> validateHostAddress(const QString& value);
// Blank (white space only) is rejected as well.
std::optional<QString> validateQuickConnectAddress(const QString& value);
std::optional<QString> validateUsername(const QString& value);
// Jellyfin and Emby accounts may have no password.
std::optional<QString> validatePassword(const QString& value, std::optional<MusicServerType> kind);

} // namespace vantelo
