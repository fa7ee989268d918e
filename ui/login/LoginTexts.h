#pragma once

#include "core/text/Message.h"

namespace vantelo {

// The login screens' texts that C++ assembles; the rest QML reads from the
// catalogue (`L10n.texts.<id>`), all defined in LoginTexts.cpp.
extern const Message kLoginTvMode;
extern const Message kLoginNormalMode;
extern const Message kLoginModeEnabled;
extern const Message kLoginLongPressHint;
extern const Message kLoginAdd;
extern const Message kLoginLogin;
extern const Message kLoginHostEmpty;
extern const Message kLoginQuickConnectEmpty;
extern const Message kLoginUsernameEmpty;
extern const Message kLoginPasswordEmpty;
extern const Message kLoginFailedDefault;

} // namespace vantelo
