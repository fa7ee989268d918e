#pragma once

#include "core/text/Message.h"
#include "model/server/MusicServerType.h"

#include <QString>

namespace vantelo {

class AppEventBus;
struct ServerSettingsSections;

// The current server's sign-in did not survive the restart (its secrets
// could not be read back): the sign-in form opens for it, filled in.
struct SignInNotKeptEvent {
    QString serverId;
    MusicServerType serverType = MusicServerType::subsonic;
    QString host;     // the main address
    QString username;
};

// After the secrets are read at start-up: when the current server's are
// lost, writes a warning line, shows the warning toast `signInNotKept` and
// publishes SignInNotKeptEvent. True when it did.
bool announceSignInNotKept(ServerSettingsSections& sections, AppEventBus& bus);

// "The sign-in was not kept: please sign in again" in the interface language.
extern const Message signInNotKept;

} // namespace vantelo
