#pragma once

#include "core/text/Message.h"

// The texts of the connection-line pages, the per-line quality page and the
// library list, read from C++ here and from QML as `L10n.texts.<id>`.
namespace vantelo::libraryLinesText {
extern const Message connection;
extern const Message add;
extern const Message save;
extern const Message mainNetwork;
extern const Message backupNetwork;
extern const Message defaultQuality;
extern const Message edit;
extern const Message onlineQuality;
extern const Message remove;
extern const Message deleteSuccess;
extern const Message deleteFailed;
extern const Message addFailed;
extern const Message libraryList;
extern const Message using_;
} // namespace vantelo::libraryLinesText
